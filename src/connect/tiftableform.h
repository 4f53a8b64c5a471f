#pragma once

#include <QPointer>
#include <QWidget>

class IfTableModel;
class QAbstractButton;
class QMdiArea;
class QMdiSubWindow;
class QTableView;

// The interface-table window: one grid showing a copy of the session's
// interface table as it was when the window first appeared. The grid is
// addressed by grid coordinates (row 0 the headings, column 0 the row
// numbers), which the view shows in its headers. It is the session's active
// table while the user works in it (see MdiChild).
class TIfTableForm final : public QWidget
{
    Q_OBJECT

public:
    explicit TIfTableForm(QWidget *parent = nullptr);
    ~TIfTableForm() override;

    // Creates a window in area and shows it.
    static TIfTableForm *openIn(QMdiArea *area);

    QTableView *grid() const { return m_grid; }
    IfTableModel *model() const { return m_model; }

    int gridRowCount() const;
    int gridColumnCount() const;
    QString gridCell(int gridRow, int gridCol) const;
    // Moves the current cell; the heading row and number column cannot be
    // current, so coordinates there are ignored.
    void setCurrentGridCell(int gridRow, int gridCol);
    // The current cell in grid coordinates, 0 when there is none.
    int currentGridRow() const;
    int currentGridColumn() const;

    // Puts the search before the first body cell and makes that cell current.
    void startSearch();
    // Moves to the next cell containing text and gives the grid focus; at
    // the end of the table tells the user and returns false.
    bool findNext(const QString &text);

Q_SIGNALS:
    // The user has entered the grid of a table that came from a file: the
    // main window enables saving.
    void saveEnablingRequested();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillFromSession();
    void paintCorner();

    IfTableModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QPointer<QAbstractButton> m_corner;
    bool m_filled = false;
};
