/*
 * Shows the interface table in a grid view over an IfTableModel. Callers use grid coordinates, in
 * which row 0 and column 0 are headings and model indexes are offset by one. The window fills
 * itself from the session on its first show sent by the application. Searches run over the model's
 * cells through IfTableSearch. The corner button is painted with the text of grid cell (0, 0).
 * Focus or a key in the grid asks for saving to be enabled when the session has a table file.
 */
#include "connect/tiftableform.h"

#include "connect/iftablemodel.h"
#include "connect/iftablesearch.h"
#include "core/messages.h"
#include "core/mdichild.h"
#include "core/session.h"
#include "core/tnmicons.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QMdiArea>
#include <QPainter>
#include <QShowEvent>
#include <QStyleOption>
#include <QTableView>
#include <QVBoxLayout>

TIfTableForm::TIfTableForm(QWidget *parent)
    : QWidget(parent), m_model(new IfTableModel(this)), m_grid(new QTableView(this))
{
    // The window is tracked as session().activeIfTable, which the connect commands read to find
    // the table they act on.
    MdiChild::track(this, session().activeIfTable);
    setWindowTitle(QStringLiteral("Interface Table"));
    setWindowIcon(TnmIcons::table());
    setAccessibleName(QStringLiteral("Interface Table"));
    resize(800, 450);

    m_grid->setModel(m_model);
    m_grid->setAccessibleName(QStringLiteral("Interface table grid"));
    m_grid->setShowGrid(true);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setTabKeyNavigation(true);
    m_grid->setWordWrap(true);
    // Typing any key starts editing the current cell.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);

    QHeaderView *headings = m_grid->horizontalHeader();
    headings->setAccessibleName(QStringLiteral("Headings"));
    headings->setDefaultSectionSize(100);
    headings->setSectionResizeMode(QHeaderView::Interactive);
    headings->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QHeaderView *numbers = m_grid->verticalHeader();
    numbers->setAccessibleName(QStringLiteral("Row numbers"));
    numbers->setSectionResizeMode(QHeaderView::Interactive);
    // Numbers sit on the first text line like the cells; rows start one
    // line high and the user drags them taller to see more addresses.
    numbers->setDefaultAlignment(Qt::AlignRight | Qt::AlignTop);
    // Rows can be dragged down to one text line plus 2 pixels; they start at one line plus 8.
    numbers->setMinimumSectionSize(fontMetrics().height() + 2);
    numbers->setDefaultSectionSize(fontMetrics().height() + 8);

    // The corner button stands for grid cell (0, 0) and shows its heading.
    m_corner = m_grid->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    if (m_corner) {
        m_corner->setAccessibleName(QStringLiteral("Select all"));
        m_corner->installEventFilter(this);
    }
    // The grid's focus and key events drive saveEnablingRequested.
    m_grid->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
}

TIfTableForm::~TIfTableForm() = default;

TIfTableForm *TIfTableForm::openIn(QMdiArea *area)
{
    auto *form = new TIfTableForm;
    area->addSubWindow(form);
    // Showing the window fills it from the session through showEvent.
    form->show();
    return form;
}

int TIfTableForm::gridRowCount() const
{
    return m_model->gridRowCount();
}

int TIfTableForm::gridColumnCount() const
{
    return m_model->gridColumnCount();
}

QString TIfTableForm::gridCell(int gridRow, int gridCol) const
{
    return m_model->gridCell(gridRow, gridCol);
}

void TIfTableForm::setCurrentGridCell(int gridRow, int gridCol)
{
    const QModelIndex index = m_model->indexOfGridCell(gridRow, gridCol);
    if (!index.isValid())
        return;
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
}

int TIfTableForm::currentGridRow() const
{
    const QModelIndex index = m_grid->currentIndex();
    // Grid row 0 holds the headings, so 0 here means there is no current cell.
    return index.isValid() ? index.row() + 1 : 0;
}

int TIfTableForm::currentGridColumn() const
{
    const QModelIndex index = m_grid->currentIndex();
    return index.isValid() ? index.column() + 1 : 0;
}

void TIfTableForm::startSearch()
{
    IfTableSearch::start();
    setCurrentGridCell(1, 1);
}

bool TIfTableForm::findNext(const QString &text)
{
    const IfTableModel *model = m_model;
    // The search reads cells through a lambda in grid coordinates and returns its hit in the same
    // coordinates.
    const IfTableSearch search(
        [model](int gridRow, int gridCol) { return model->gridCell(gridRow, gridCol); },
        model->gridRowCount());
    const std::optional<IfTableSearch::Hit> hit = search.findNext(text);
    // Without a hit the end message is shown and the current cell stays where it was.
    if (!hit) {
        Messages::show(IfTableSearch::endMessage());
        return false;
    }
    setCurrentGridCell(hit->row, hit->col);
    // Focus goes back to the grid, so the found cell is current for the keyboard.
    m_grid->setFocus();
    return true;
}

void TIfTableForm::fillFromSession()
{
    const Session &s = session();
    // After loading, grid cell (0, 0) holds the first heading, so the corner button is repainted
    // to show it.
    m_model->load(s.ifTable, s.ifCount, s.devClass, s.showNbr);
    setWindowTitle(QStringLiteral("Interface Table - ") + s.devSysName);
    if (m_corner)
        m_corner->update();
}

void TIfTableForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows sent by the window system are skipped; the first show sent by the
    // application fills the grid, and later shows never refill it over edits.
    if (event->spontaneous())
        return;
    if (!m_filled) {
        m_filled = true;
        fillFromSession();
    }
}

bool TIfTableForm::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::KeyPress:
        if (watched == m_grid && !session().ifTableFile.isEmpty())
            Q_EMIT saveEnablingRequested();
        break;
    case QEvent::Paint:
        if (watched == m_corner) {
            paintCorner();
            // Returning true stops the button's own painting, so only paintCorner draws it.
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TIfTableForm::paintCorner()
{
    QStyleOptionHeader option;
    option.initFrom(m_corner);
    // The state is built up from nothing, using only the enabled, active and pressed states of the
    // button.
    option.state = QStyle::State_None;
    if (m_corner->isEnabled())
        option.state |= QStyle::State_Enabled;
    if (m_corner->isActiveWindow())
        option.state |= QStyle::State_Active;
    if (m_corner->isDown())
        option.state |= QStyle::State_Sunken;
    option.rect = m_corner->rect();
    // The button is drawn as a single header section with its text centred.
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = gridCell(0, 0);
    option.textAlignment = Qt::AlignCenter;
    QPainter painter(m_corner);
    m_corner->style()->drawControl(QStyle::CE_Header, &option, &painter, m_corner);
}
