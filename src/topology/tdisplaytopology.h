#pragma once

#include "topology/starlayout.h"

#include <QStringList>
#include <QWidget>

class DiagramView;
class TMainForm;

// The topology window: the managed device in the middle and the neighbours
// of the interface table around it as a star, a line to each with the
// device's port near the device and the neighbour's port near the
// neighbour. Drawn once, from the session's table as it is when the window
// is first shown. The user may select, drag and delete what is drawn; a
// double-click on a device opens a telnet terminal to its address.
class TDisplayTopology final : public QWidget
{
    Q_OBJECT

public:
    explicit TDisplayTopology(TMainForm &mainForm);

    DiagramView *myChart() const { return m_myChart; }
    // The addresses and names of the neighbours drawn.
    const QStringList &topoAddresses() const { return m_topoAddresses; }
    const QStringList &topoNames() const { return m_topoNames; }
    // The chart size the drawing was laid out for.
    QSize laidOutFor() const { return m_laidOutFor; }

    QSize sizeHint() const override { return {518, 373}; }

    void myChartDblClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void formShow();

    TMainForm &m_mainForm;
    DiagramView *m_myChart;
    QStringList m_topoAddresses;
    QStringList m_topoNames;
    QSize m_laidOutFor;
    bool m_drawn = false;
};
