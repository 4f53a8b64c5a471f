/*
 * Implements a table model over a sparse grid keyed by (row, column). Grid row 0 holds headings
 * and grid column 0 holds row numbers, so model index (r, c) is grid cell (r + 1, c + 1). load
 * fills the grid from table columns laid out by device class and the neighbour option. Edits and
 * setGridCell write to the same map and raise the matching header or data signals.
 */
#include "connect/iftablemodel.h"

#include <algorithm>

namespace {

// The table column shown in a grid column, or -1 for none.
int tableColumnFor(int gridCol, int devClass, bool showNbr)
{
    // Without neighbours, grid columns 1 to 7 show table columns 0 to 6.
    if (!showNbr)
        return gridCol >= 1 && gridCol <= 7 ? gridCol - 1 : -1;
    // A device that is not a router shows grid columns 1 to 10 as table columns 0 to 9.
    if (devClass != DeviceClass::Router)
        return gridCol >= 1 && gridCol <= 10 ? gridCol - 1 : -1;
    // A router has no VLAN column: the neighbour columns move one left.
    if (gridCol >= 1 && gridCol <= 6)
        return gridCol - 1;
    // Example: on a router with neighbours, grid column 7 ("Neighbour ID") reads table column 7,
    // skipping table column 6.
    return gridCol >= 7 && gridCol <= 9 ? gridCol : -1;
}

QStringList headingsFor(int devClass, bool showNbr)
{
    QStringList headings{QStringLiteral("No."),         QStringLiteral("Port Name"),
                         QStringLiteral("Status"),      QStringLiteral("Description"),
                         QStringLiteral("Speed"),       QStringLiteral("Duplex Mode"),
                         QStringLiteral("Ip Address")};
    // Seven headings, plus one when the device is not a router, plus three with neighbours: at
    // most 11, which fills grid columns 0 to 10.
    if (devClass != DeviceClass::Router)
        headings << QStringLiteral("Vlan No.");
    if (showNbr)
        headings << QStringLiteral("Neighbour ID") << QStringLiteral("IP of Neighbour")
                 << QStringLiteral("Port of Neighbour");
    return headings;
}

} // namespace

IfTableModel::IfTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

QString IfTableModel::gridCell(int gridRow, int gridCol) const
{
    // A cell that was never set reads as an empty string.
    return m_cells.value(key(gridRow, gridCol));
}

void IfTableModel::setGridCell(int gridRow, int gridCol, const QString &text)
{
    // Writes outside the grid are ignored.
    if (gridRow < 0 || gridRow >= m_gridRows || gridCol < 0 || gridCol >= GridColumns)
        return;
    // An empty text removes the key, so the map holds only non-empty cells.
    if (text.isEmpty())
        m_cells.remove(key(gridRow, gridCol));
    else
        m_cells.insert(key(gridRow, gridCol), text);
    // Row 0 changes a horizontal heading and column 0 a row number; cell (0, 0) raises no signal,
    // because the table form paints it itself on the corner button.
    if (gridRow == 0 && gridCol > 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, gridCol - 1, gridCol - 1);
    } else if (gridCol == 0 && gridRow > 0) {
        Q_EMIT headerDataChanged(Qt::Vertical, gridRow - 1, gridRow - 1);
    } else if (gridRow > 0) {
        const QModelIndex at = index(gridRow - 1, gridCol - 1);
        Q_EMIT dataChanged(at, at);
    }
}

QModelIndex IfTableModel::indexOfGridCell(int gridRow, int gridCol) const
{
    if (gridRow < 1 || gridCol < 1)
        return QModelIndex();
    return index(gridRow - 1, gridCol - 1);
}

void IfTableModel::load(const IfTableColumns &table, int ifCount, int devClass, bool showNbr)
{
    beginResetModel();
    m_cells.clear();
    // A negative interface count is treated as 0.
    ifCount = std::max(ifCount, 0);
    // The grid always has at least MinGridRows rows; otherwise it has one heading row plus one row
    // per interface.
    m_gridRows = std::max(MinGridRows, ifCount + 1);
    // Room is reserved for up to 11 cells in each row, heading row included.
    m_cells.reserve(qsizetype(ifCount) * 11 + 11);

    const QStringList headings = headingsFor(devClass, showNbr);
    for (int col = 0; col < headings.size(); ++col)
        m_cells.insert(key(0, col), headings.at(col));

    for (int row = 0; row < ifCount; ++row)
        m_cells.insert(key(row + 1, 0), QString::number(row + 1));
    for (int gridCol = 1; gridCol <= 10; ++gridCol) {
        const int tableCol = tableColumnFor(gridCol, devClass, showNbr);
        // A workbook may bring fewer columns or rows than the layout needs.
        if (tableCol < 0 || size_t(tableCol) >= table.size())
            continue;
        const std::vector<QString> &column = table[size_t(tableCol)];
        // Only the first ifCount entries are used; a shorter column leaves the remaining rows
        // empty.
        const int rows = std::min(ifCount, int(column.size()));
        for (int row = 0; row < rows; ++row) {
            if (!column[size_t(row)].isEmpty())
                m_cells.insert(key(row + 1, gridCol), column[size_t(row)]);
        }
    }
    endResetModel();
}

int IfTableModel::rowCount(const QModelIndex &parent) const
{
    // The heading row is not a model row, and items have no children.
    return parent.isValid() ? 0 : m_gridRows - 1;
}

int IfTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : GridColumns - 1;
}

QVariant IfTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return gridCell(index.row() + 1, index.column() + 1);
    case Qt::TextAlignmentRole:
        // Top-aligned, so that a cell with several lines shows its first
        // line whole while the row has its single-line height.
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
    case Qt::ToolTipRole: {
        // Rows start one line high: a cell of several lines (addresses,
        // neighbours) shows all of them under the mouse.
        const QString text = gridCell(index.row() + 1, index.column() + 1);
        // A single-line cell has no tooltip.
        return text.contains(QLatin1Char('\n')) ? QVariant(text) : QVariant();
    }
    default:
        return QVariant();
    }
}

bool IfTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // An empty value clears the cell.
    setGridCell(index.row() + 1, index.column() + 1, value.toString());
    return true;
}

Qt::ItemFlags IfTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every valid cell can be selected and edited.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant IfTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    // Section s is grid cell (0, s + 1) across the top and grid cell (s + 1, 0) down the side.
    return orientation == Qt::Horizontal ? gridCell(0, section + 1) : gridCell(section + 1, 0);
}
