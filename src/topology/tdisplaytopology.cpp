/*
 * Draws the star once. The first show calls formShow, which collects the neighbours from the
 * session's interface table, places them with StarLayout for the chart's canvas size and adds the
 * objects and lines to the DiagramScene. A double-click reads the selected object's text back
 * through StarLayout::telnetAddress, stores the result in the session's telnetIp and opens a
 * telnet window.
 */
#include "topology/tdisplaytopology.h"

#include "core/mdichild.h"
#include "core/session.h"
#include "platform/diagram/diagramcanvas.h"
#include "telnet/telnetcommands.h"
#include "topology/topologypictures.h"

#include <QVBoxLayout>

namespace {
// Indexes into the image list given to setImages in the constructor; port labels use -1 instead.
enum Picture { DevicePicture = 0, NeighbourPicture = 1 };
} // namespace

TDisplayTopology::TDisplayTopology(TMainForm &mainForm) : m_mainForm(mainForm), m_myChart(new DiagramView)
{
    setObjectName(QStringLiteral("DisplayTopology"));
    setWindowTitle(QStringLiteral("Display Topology"));
    setAccessibleName(windowTitle());
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);

    m_myChart->setObjectName(QStringLiteral("MyChart"));
    m_myChart->setAccessibleName(QStringLiteral("Topology drawing"));
    m_myChart->setFrameShape(QFrame::NoFrame);
    m_myChart->diagram()->setFont(font());
    // The order here must match the Picture indexes.
    m_myChart->diagram()->setImages({TopologyPictures::device(), TopologyPictures::neighbour()});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_myChart);
    connect(m_myChart, &DiagramView::doubleClicked, this, &TDisplayTopology::myChartDblClick);

    MdiChild::track(this, session().activeTopology);
}

void TDisplayTopology::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // formShow adds objects without clearing the scene, so a second run would draw everything
    // twice.
    if (m_drawn)
        return;
    m_drawn = true;
    formShow();
}

// The star, from the session's interface table as it is now.
void TDisplayTopology::formShow()
{
    const Session &s = session();
    const std::vector<StarLayout::Neighbour> neighbours = StarLayout::collect(s.ifTable);
    // Filled in table order, so entry k matches neighbours[k] and star.neighbours[k].
    m_topoAddresses.clear();
    m_topoNames.clear();
    for (const StarLayout::Neighbour &neighbour : neighbours) {
        m_topoAddresses << neighbour.address;
        m_topoNames << neighbour.name;
    }

    DiagramScene *chart = m_myChart->diagram();
    m_laidOutFor = QSize(m_myChart->canvasWidth(), m_myChart->canvasHeight());
    const StarLayout::Star star = StarLayout::place(m_laidOutFor.width(), m_laidOutFor.height(), int(neighbours.size()));

    auto addObject = [chart](const StarLayout::Box &box, int picture, const QString &text) {
        DiagramObject *object = chart->addObject();
        object->setBounds(box.left, box.top, box.width, box.height);
        object->setImageIndex(picture);
        object->setText(text);
        return object;
    };
    DiagramObject *device = addObject(star.device, DevicePicture,
                                      StarLayout::deviceText(s.devSysName, s.mgmtIp, s.mgmtAddr.valid()));
    for (size_t k = 0; k < neighbours.size(); ++k) {
        const StarLayout::NeighbourPlace &place = star.neighbours[k];
        // The text is the name, a line feed, then the address, which is the layout that
        // telnetAddress reads back.
        DiagramObject *neighbour = addObject(place.object, NeighbourPicture, StarLayout::neighbourText(neighbours[k]));
        neighbour->setTextPosition(Diagram::TextVertical::Below, Diagram::TextHorizontal::Left);
        chart->addConnection(device, place.deviceLinkPoint, neighbour, place.neighbourLinkPoint);
        addObject(place.localLabel, -1, neighbours[k].localPort);
        addObject(place.remoteLabel, -1, neighbours[k].remotePort);
    }
    // A star of many neighbours reaches above and left of the canvas.
    m_myChart->showTopLeft();
}

// A double-click opens a terminal to the address the selected object shows.
void TDisplayTopology::myChartDblClick()
{
    const DiagramObject *selected = m_myChart->diagram()->selectedObject();
    if (!selected)
        return;
    const std::optional<QString> address = StarLayout::telnetAddress(selected->text());
    if (!address)
        return;
    // Set before opening, because the telnet window reads telnetIp when it is first shown.
    session().telnetIp = *address;
    openTelnetWindow(m_mainForm);
}
