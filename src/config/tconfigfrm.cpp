/*
 * Shows a configuration as an editable text pane beside a tree of its sections, inside a child
 * window of the main form. Text arrives through loadFile, loadText or loadDocument.
 * highlightSections and buildSectionTree then analyse plainText() with the session: one colours
 * ranges of the editor, the other refills the tree. Picking a tree node searches the editor for
 * that node's text and selects the match. The popup menu's commands run on the main form, after
 * this window is made the active child. The session also holds state across calls: the last caret
 * line, the OS type and the system name.
 */
#include "config/tconfigfrm.h"

#include "config/configanalysis.h"
#include "config/configdocumentfile.h"
#include "core/mdichild.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tmainform.h"

#include <QAction>
#include <algorithm>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>

TConfigFrm::TConfigFrm(QWidget *parent) : QWidget(parent)
{
    // The child's activated notice is forwarded as this window's own activated signal, which
    // closeEvent also emits.
    MdiChild *child = MdiChild::track(this, session().activeConfigFrm);
    connect(child, &MdiChild::activated, this, &TConfigFrm::activated);
    setWindowTitle(QStringLiteral("Config Analysis"));
    // The 608-pixel starting width is reused below to split the window between the two panes.
    resize(608, 471);

    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("MyTree"));
    m_tree->setAccessibleName(QStringLiteral("Configuration sections"));
    m_tree->setHeaderHidden(true);
    m_tree->setIndentation(19);
    m_tree->setColumnCount(1);
    m_tree->setUniformRowHeights(true);
    // The single column follows its contents and is not stretched, so fitTreePane's
    // sizeHintForColumn measures whole section names.
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);

    m_panel = new QWidget;
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_conf = new QTextEdit(m_panel);
    m_conf->setObjectName(QStringLiteral("MyConf"));
    m_conf->setAccessibleName(QStringLiteral("Configuration text"));
    m_conf->setLineWrapMode(QTextEdit::NoWrap);
    // Pasted rich text comes in plain, so colours in the editor come from the colour runs applied
    // here.
    m_conf->setAcceptRichText(false);
    m_conf->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_conf->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    m_conf->setFont(font);
    // The document's default font is set as well, because document() reads the font back from
    // defaultFont, not from the widget.
    m_conf->document()->setDefaultFont(font);
    auto *panelLayout = new QHBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_conf);

    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_panel);
    m_splitter->setStretchFactor(1, 1);
    // The section pane's width is meant for the classic 8-point font; it
    // grows with the font in use so that no section name is cut.
    const int treeWidth = std::max(121, 121 * fontMetrics().height() / 13);
    m_splitter->setSizes({treeWidth, 608 - treeWidth});
    // Section names are never shortened with an ellipsis; fitTreePane widens the pane instead.
    m_tree->setTextElideMode(Qt::ElideNone);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    // buildSectionTree blocks this signal while it refills, so only a real change of node starts a
    // search.
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { myTreeChange(current); });
    buildPopup();
    // The filter acts only on presses in the editor's viewport; tree and splitter events pass
    // through unchanged.
    for (QObject *o : {static_cast<QObject *>(m_tree->viewport()), static_cast<QObject *>(m_conf->viewport()),
                       static_cast<QObject *>(m_splitter)})
        o->installEventFilter(this);
}

void TConfigFrm::buildPopup()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("CfPopupMenu"));
    // Each action's object name is its caption. When triggered, it runs the command on the main
    // form, and does nothing if there is no main form or it is not a TMainForm.
    auto add = [this](const QString &caption, CommandId command, const QKeySequence &keys = {}) {
        QAction *a = m_popup->addAction(caption);
        a->setObjectName(caption);
        if (!keys.isEmpty()) {
            // Shown for the user; the main window's own command owns the key.
            a->setShortcut(keys);
            a->setShortcutContext(Qt::WidgetShortcut);
        }
        connect(a, &QAction::triggered, this, [command] {
            if (auto *main = qobject_cast<TMainForm *>(session().mainForm.data()))
                main->runCommand(command);
        });
    };
    add(QStringLiteral("Cut"), CommandId::Cut, QKeySequence(QStringLiteral("Ctrl+X")));
    add(QStringLiteral("Copy"), CommandId::Copy, QKeySequence(QStringLiteral("Ctrl+C")));
    add(QStringLiteral("Paste"), CommandId::Paste, QKeySequence(QStringLiteral("Ctrl+V")));
    add(QStringLiteral("Delete"), CommandId::Delete, QKeySequence(QStringLiteral("Ctrl+D")));
    add(QStringLiteral("Find..."), CommandId::Find, QKeySequence(QStringLiteral("Ctrl+F")));
    add(QStringLiteral("Replace"), CommandId::Replace, QKeySequence(QStringLiteral("Ctrl+R")));
    add(QStringLiteral("Set Fonts..."), CommandId::SetFonts, QKeySequence(QStringLiteral("Ctrl+Alt+S")));
    add(QStringLiteral("Select All"), CommandId::SelectAll);
    add(QStringLiteral("Save As..."), CommandId::SaveConfigDocumentAs);
    m_conf->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_conf, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The window is made the active child before the menu opens, so it is active when a chosen
        // command runs.
        MdiChild::of(this)->makeActive();
        // The requested position is in the editor viewport's coordinates, so it is mapped from the
        // viewport to screen coordinates.
        m_popup->popup(m_conf->viewport()->mapToGlobal(pos));
    });
}

bool TConfigFrm::loadFile(const QString &path)
{
    const ConfigDocumentFile::Loaded loaded = ConfigDocumentFile::load(path);
    // A non-empty error string marks the failure; the editor keeps whatever it held and false is
    // returned.
    if (!loaded.error.isEmpty()) {
        Messages::show(loaded.error, Messages::Icon::Critical, QString(), this);
        return false;
    }
    loadDocument(loaded.document);
    return true;
}

void TConfigFrm::loadText(const QString &text)
{
    // A document with only text has no font family and no colour runs, so the current font stays
    // and nothing is coloured.
    RtfDocument document;
    document.text = text;
    loadDocument(document);
}

void TConfigFrm::loadDocument(const RtfDocument &document)
{
    QTextDocument *doc = m_conf->document();
    if (!document.fontFamily.isEmpty()) {
        QFont font(document.fontFamily);
        // A size of zero or less falls back to 8 points.
        font.setPointSizeF(document.fontPointSize > 0 ? document.fontPointSize : 8.0);
        m_conf->setFont(font);
        doc->setDefaultFont(font);
    }
    // setPlainText drops earlier colours; the runs are then placed by character offset from the
    // start of the new text.
    m_conf->setPlainText(document.text);
    applyColorRuns(document.colorRuns);
    // A freshly loaded document has nothing to undo.
    doc->clearUndoRedoStacks();
}

QString TConfigFrm::plainText() const
{
    // toRawText keeps each line break as one paragraph separator; replacing it one-for-one means
    // offsets in the returned text equal document positions, so runs computed on this text land on
    // the right characters.
    QString text = m_conf->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

RtfDocument TConfigFrm::document() const
{
    RtfDocument out;
    out.text = plainText();
    const QFont font = m_conf->document()->defaultFont();
    out.fontFamily = font.family();
    // A font set with setPixelSize has no point size; then 11 pixels becomes 11 * 72 / 96 = 8.25
    // points.
    out.fontPointSize = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    // Every fragment with an explicit colour becomes one run; neighbouring
    // runs of the same colour are joined.
    for (QTextBlock block = m_conf->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // Fragments without an explicit foreground are skipped, so text in the default colour
            // yields no run.
            if (!format.hasProperty(QTextFormat::ForegroundBrush))
                continue;
            const QColor c = format.foreground().color();
            const RtfColor color{quint8(c.red()), quint8(c.green()), quint8(c.blue())};
            const int start = fragment.position();
            if (!out.colorRuns.isEmpty()) {
                RtfColorRun &last = out.colorRuns.last();
                // Example: a run {0, 5, red} followed by a red fragment at 5 of length 3 becomes
                // {0, 8, red}; a red fragment at 9 starts a new run because of the gap.
                if (last.color == color && last.start + last.length == start) {
                    last.length += fragment.length();
                    continue;
                }
            }
            out.colorRuns.append(RtfColorRun{start, fragment.length(), color});
        }
    }
    return out;
}

void TConfigFrm::applyColorRuns(const QList<RtfColorRun> &runs)
{
    if (runs.isEmpty())
        return;
    QTextDocument *doc = m_conf->document();
    // Colouring is part of the analysis, not an edit the user can undo.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    // characterCount counts the final paragraph separator, so end is the last position a selection
    // may reach. Example: "abc" gives 4, end 3; a run at 2 of length 5 becomes 2..3.
    const int end = doc->characterCount() - 1;
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (const RtfColorRun &run : runs) {
        const int from = std::clamp(run.start, 0, end);
        // The lower bound of from keeps to >= from, so a zero or negative length gives an empty
        // range, which is skipped.
        const int to = std::clamp(run.start + run.length, from, end);
        if (from == to)
            continue;
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(QColor(run.color.red, run.color.green, run.color.blue));
        // Merging changes only the foreground and keeps the font and other attributes already
        // there.
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
    // The earlier undo setting is restored as it was, not simply switched on.
    doc->setUndoRedoEnabled(undo);
}

void TConfigFrm::highlightSections()
{
    applyColorRuns(ConfigAnalysis::highlightSections(plainText(), session()));
}

void TConfigFrm::buildSectionTree()
{
    // Without a result the old tree stays as it is.
    const std::optional<ConfigAnalysis::TreeNode> root = ConfigAnalysis::buildSectionTree(plainText(), session());
    if (!root)
        return;
    // The blocker stops clear() and the refill from firing currentItemChanged, so no search or
    // caret jump happens during the rebuild.
    const QSignalBlocker blocker(m_tree);
    m_tree->clear();
    auto *rootItem = new QTreeWidgetItem(QStringList{root->caption});
    // The loops read two levels below the root: the nodes and their children.
    for (const ConfigAnalysis::TreeNode &node : root->children) {
        auto *item = new QTreeWidgetItem(rootItem, QStringList{node.caption});
        QList<QTreeWidgetItem *> children;
        children.reserve(node.children.size());
        for (const ConfigAnalysis::TreeNode &child : node.children)
            children.append(new QTreeWidgetItem(QStringList{child.caption}));
        item->addChildren(children);
    }
    m_tree->addTopLevelItem(rootItem);
    // Only the root is expanded, so the names shown at first are the root and its direct children.
    rootItem->setExpanded(true);
    fitTreePane();
}

// Widens the section pane so that the section names shown at first are
// read whole, up to two fifths of the window.
void TConfigFrm::fitTreePane()
{
    QList<int> sizes = m_splitter->sizes();
    // The layout holds exactly two panes; any other count leaves the sizes alone.
    if (sizes.size() != 2)
        return;
    const int total = sizes[0] + sizes[1];
    // The needed width is the widest caption plus the frame on both sides plus a vertical scroll
    // bar.
    const int needed = static_cast<QAbstractItemView *>(m_tree)->sizeHintForColumn(0) + 2 * m_tree->frameWidth()
        + m_tree->verticalScrollBar()->sizeHint().width();
    // Example: with a total of 600 the cap is 240; a need of 180 widens a 121-pixel pane to 180,
    // while a need of 300 stops at 240. The pane is never narrowed.
    const int wanted = std::min(needed, total * 2 / 5);
    if (wanted > sizes[0])
        m_splitter->setSizes({wanted, total - wanted});
}

int TConfigFrm::treeNodeCount() const
{
    int count = 0;
    // The lambda calls itself through the std::function it is stored in, and counts every item at
    // every depth, roots included.
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
        ++count;
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        walk(m_tree->topLevelItem(i));
    return count;
}

void TConfigFrm::moveCaretToStart()
{
    m_conf->moveCursor(QTextCursor::Start);
}

void TConfigFrm::myTreeChange(QTreeWidgetItem *current)
{
    if (!current)
        return;
    // The first whole-word match from the start of the document is used.
    const QString needle = ConfigAnalysis::nodeSearchText(current->text(0), session().devOsType);
    const QTextCursor found = m_conf->document()->find(needle, 0, QTextDocument::FindWholeWords);
    // Without a match the editor and the stored caret line stay unchanged.
    if (found.isNull())
        return;
    // The selection shows while the keyboard focus stays in the tree.
    m_conf->setTextCursor(found);
    const int caretLine = found.blockNumber();
    if (caretLine > session().prevCaretLine + 5) {
        QScrollBar *bar = m_conf->verticalScrollBar();
        bar->setValue(bar->value() + 5 * m_conf->fontMetrics().lineSpacing());
    }
    // The line is kept in the session for the next selection.
    session().prevCaretLine = caretLine;
}

void TConfigFrm::showEvent(QShowEvent *event)
{
    // The caption names the document it was opened with, not a later one.
    if (!m_captionSet) {
        setWindowTitle(QStringLiteral("Config Analysis - ") + session().devSysName);
        m_captionSet = true;
    }
    QWidget::showEvent(event);
}

void TConfigFrm::closeEvent(QCloseEvent *event)
{
    // Closing clears the session's section lines, and emits activated before the base close
    // handling runs.
    session().iosSectionLines.clear();
    Q_EMIT activated();
    QWidget::closeEvent(event);
}

bool TConfigFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_conf->viewport())
            m_conf->setFocus(Qt::MouseFocusReason);
    }
    return QWidget::eventFilter(watched, event);
}
