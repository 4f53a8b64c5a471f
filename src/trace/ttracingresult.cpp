/*
 * Implements the trace's result window and the TraceView calls made on it. Hops go into the tree
 * list, and the path comes from TraceLayout shapes placed on the diagram scene. Each time status
 * panel 1 is painted, DrawnPanel records its rectangle; beginResolution lays the progress bar over
 * that rectangle, and resizeEvent keeps its width. A double-click puts the address of the selected
 * object in the session and emits telnetRequested.
 */
#include "trace/ttracingresult.h"

#include "core/mdichild.h"
#include "core/session.h"
#include "platform/diagram/diagramcanvas.h"
#include "trace/tracelayout.h"
#include "trace/tracepictures.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// Status panel 1: draws nothing; its rectangle is recorded each time it is
// drawn, for the progress bar laid over it.
class DrawnPanel final : public QWidget
{
public:
    // The panel keeps a fixed width, so the rectangle it records does not change when the window
    // is resized.
    DrawnPanel(int width, std::function<void(QRect)> drawn) : m_drawn(std::move(drawn)) { setFixedWidth(width); }

protected:
    // QStatusBar::addWidget makes the panel a child of the status bar, so geometry() is in the
    // status bar's coordinates, the same ones the progress bar uses.
    void paintEvent(QPaintEvent *) override { m_drawn(geometry()); }

private:
    std::function<void(QRect)> m_drawn;
};

} // namespace

TTracingResult::TTracingResult(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Tracing Result"));
    setAccessibleName(QStringLiteral("Tracing Result"));

    auto *panel1 = new QWidget;
    panel1->setAccessibleName(QStringLiteral("Hop list panel"));
    m_trList = new QTreeWidget;
    m_trList->setAccessibleName(QStringLiteral("Hops"));
    m_trList->setRootIsDecorated(false);
    m_trList->setFrameShape(QFrame::NoFrame);
    m_trList->setHeaderLabels({QStringLiteral("Hop #"), QStringLiteral("Ip Address"), QStringLiteral("Status")});
    m_trList->setColumnWidth(1, 100);
    m_trList->setColumnWidth(2, 113);
    auto *listLayout = new QVBoxLayout(panel1);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(m_trList);

    auto *panel2 = new QWidget;
    panel2->setAccessibleName(QStringLiteral("Drawing panel"));
    m_chart = new DiagramView;
    m_chart->setAccessibleName(QStringLiteral("Path drawing"));
    m_chart->setFrameShape(QFrame::NoFrame);
    m_chart->diagram()->setImages(TracePictures::imageList());
    auto *chartLayout = new QVBoxLayout(panel2);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addWidget(m_chart);

    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setAccessibleName(QStringLiteral("Splitter"));
    m_splitter->setHandleWidth(4);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(panel1);
    m_splitter->addWidget(panel2);
    m_splitter->setStretchFactor(0, 0);
    // Only the drawing side grows when the window is resized; the hop list keeps its width.
    m_splitter->setStretchFactor(1, 1);
    // 269 for the list, plus 4 for the handle, plus 436 for the drawing fills the 709-pixel width
    // given by sizeHint.
    m_splitter->setSizes({269, 709 - 269 - 4});

    m_statusBar = new QStatusBar;
    m_statusBar->setAccessibleName(QStringLiteral("Status bar"));
    m_statusBar->setSizeGripEnabled(false);
    m_statusPanel = new QLabel;
    m_statusPanel->setFixedWidth(109);
    m_statusPanel->setAccessibleName(QStringLiteral("Status"));
    m_progressPanel = new DrawnPanel(600, [this](QRect rect) { panelDrawn(rect); });
    m_progressPanel->setAccessibleName(QStringLiteral("Progress"));
    m_statusBar->addWidget(m_statusPanel);
    m_statusBar->addWidget(m_progressPanel);
    setStatusText(QStringLiteral("Tracing..."));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_splitter, 1);
    layout->addWidget(m_statusBar);

    connect(m_chart, &DiagramView::doubleClicked, this, &TTracingResult::myTraceChartDblClick);
    MdiChild::track(this, session().activeTracingResult);
}

QSize TTracingResult::sizeHint() const
{
    return {709, 364};
}

QString TTracingResult::statusText() const
{
    return m_statusPanel->text();
}

void TTracingResult::setStatusText(const QString &text)
{
    m_statusPanel->setText(text);
    // The accessible description follows the status text, so a screen reader reports the phase as
    // well.
    m_statusPanel->setAccessibleDescription(text);
}

void TTracingResult::panelDrawn(const QRect &rect)
{
    m_panelRect = rect;
}

void TTracingResult::listHops(const std::vector<HopEntry> &rows)
{
    m_trList->clear();
    QList<QTreeWidgetItem *> items;
    // Rows are numbered from 1 in the order given, so 30 entries become hops 1 to 30.
    int counter = 1;
    for (const HopEntry &row : rows)
        items << new QTreeWidgetItem({QString::number(counter++), row.ip, row.status});
    m_trList->addTopLevelItems(items);
}

void TTracingResult::beginResolution()
{
    // The bar lies over status panel 1 where that was last drawn.
    m_progressBar = new QProgressBar(m_statusBar);
    m_progressBar->setAccessibleName(QStringLiteral("Progress"));
    m_progressBar->setTextVisible(false);
    m_progressBar->setGeometry(m_panelRect.left(), m_panelRect.top(), m_panelRect.width(), m_panelRect.height());
    // A range of 400 in steps of 40 makes ten steps, and the stepProgress call below starts the
    // bar at 40.
    m_progressBar->setRange(0, 400);
    m_progressBar->setValue(0);
    m_progressBar->show();
    m_progressBar->raise();
    setStatusText(QStringLiteral("Drawing..."));
    stepProgress();
}

void TTracingResult::stepProgress()
{
    if (m_progressBar && m_progressBar->value() < 400)
        m_progressBar->setValue(std::min(m_progressBar->value() + 40, 400));
}

void TTracingResult::endResolution()
{
    if (m_progressBar) {
        // The bar is shown full before it goes back to 0 and is hidden.
        m_progressBar->setValue(400);
        m_progressBar->setValue(0);
    }
    setStatusText(QStringLiteral("End"));
    if (m_progressBar)
        m_progressBar->hide();
}

void TTracingResult::drawPath(const TracePath &path)
{
    DiagramScene *scene = m_chart->diagram();
    // Links refer to shapes by index, so each object is appended to objects in shape order for
    // link.from and link.to to find it.
    const TraceLayout::Drawing drawing = TraceLayout::drawing(m_chart->canvasHeight(), path);
    QList<DiagramObject *> objects;
    for (const TraceLayout::Shape &shape : drawing.shapes) {
        DiagramObject *object = scene->addObject();
        object->setBounds(shape.left, shape.top, shape.width, shape.height);
        // A shape marked NoPicture gets no image index and shows only its text.
        if (shape.picture != TraceLayout::NoPicture)
            object->setImageIndex(shape.picture);
        object->setText(shape.text);
        if (shape.textBelowLeft)
            object->setTextPosition(Diagram::TextVertical::Below, Diagram::TextHorizontal::Left);
        objects << object;
    }
    for (const TraceLayout::Link &link : drawing.links)
        scene->addConnection(objects[link.from], link.fromPoint, objects[link.to], link.toPoint);
}

void TTracingResult::myTraceChartDblClick()
{
    DiagramObject *selected = m_chart->diagram()->selectedObject();
    if (!selected)
        return;
    // The address is stored in the session before the signal is emitted, so a receiver reads the
    // new telnetIp.
    session().telnetIp = TraceLayout::telnetAddress(selected->text());
    Q_EMIT telnetRequested();
}

void TTracingResult::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The bar is resized only after a path was found and the resolution created the bar, using
    // panel 1's width from its last paint.
    if (session().pathFound && m_progressBar)
        m_progressBar->resize(m_panelRect.width(), m_progressBar->height());
}

void TTracingResult::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // m_closed makes sure closed() is emitted once, and only for a close that was accepted.
    if (!m_closed && event->isAccepted()) {
        m_closed = true;
        Q_EMIT closed();
    }
}
