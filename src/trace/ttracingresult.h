#pragma once

#include "trace/traceview.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

class DiagramView;
class QLabel;
class QProgressBar;
class QSplitter;
class QStatusBar;
class QTreeWidget;

// The tracing-result window of one trace, a child of the main window: the
// hop list on the left (TRList: hop number, address, round-trip text), the
// path drawing on the right (MyTraceChart: this computer, one switch
// picture per hop with its address, name, ingress and egress port, and
// the destination, joined by lines), and a status bar whose panel 0 tells
// the phase ("Tracing...", "Drawing...", "End") and whose panel 1 carries
// the resolution's progress bar. A double-click on a drawn object asks
// for a telnet terminal to the address it shows. Closing it ends its trace
// (closed()), and the window is freed.
class TTracingResult final : public QWidget, public TraceView
{
    Q_OBJECT

public:
    explicit TTracingResult(QWidget *parent = nullptr);

    QTreeWidget *trList() const { return m_trList; }
    DiagramView *myTraceChart() const { return m_chart; }
    QStatusBar *statusBar1() const { return m_statusBar; }
    QString statusText() const;
    // The progress bar; none before the resolution began.
    QProgressBar *progressBar() const { return m_progressBar; }
    // Status panel 1 as last drawn; all 0 before.
    QRect panelRect() const { return m_panelRect; }
    QSplitter *splitter1() const { return m_splitter; }

    // TraceView
    void listHops(const std::vector<HopEntry> &rows) override;
    void beginResolution() override;
    void stepProgress() override;
    void endResolution() override;
    void drawPath(const TracePath &path) override;

    void myTraceChartDblClick();
    QSize sizeHint() const override;

Q_SIGNALS:
    // The user double-clicked an object; the session's telnetIp is set.
    void telnetRequested();
    void closed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setStatusText(const QString &text);
    void panelDrawn(const QRect &rect);

    QTreeWidget *m_trList = nullptr;
    QSplitter *m_splitter = nullptr;
    DiagramView *m_chart = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_statusPanel = nullptr;
    QWidget *m_progressPanel = nullptr;
    QRect m_panelRect;
    QPointer<QProgressBar> m_progressBar;
    bool m_closed = false;
};
