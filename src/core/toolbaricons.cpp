#include "core/toolbaricons.h"

#include "core/tnmicons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace {

struct ThemeName
{
    CommandId id;
    const char *theme;
    QStyle::StandardPixmap standard; // SP_CustomBase: none
};

constexpr QStyle::StandardPixmap None = QStyle::SP_CustomBase;

constexpr ThemeName Names[] = {
    {CommandId::OpenTable, "document-open", QStyle::SP_DialogOpenButton},
    {CommandId::SaveTable, "document-save", QStyle::SP_DialogSaveButton},
    {CommandId::SaveTableAs, "document-save-as", QStyle::SP_DialogSaveButton},
    {CommandId::OpenConfigDocument, "text-x-generic", QStyle::SP_FileIcon},
    {CommandId::SaveConfigDocumentAs, "document-save-as", QStyle::SP_DriveFDIcon},
    {CommandId::PrintConfigDocument, "document-print", None},
    {CommandId::Connect, "network-wired", QStyle::SP_DriveNetIcon},
    {CommandId::ExportExcel, "x-office-spreadsheet", QStyle::SP_FileDialogDetailedView},
    {CommandId::DisplayTopology, "network-workgroup", None},
    {CommandId::GraphicalTracing, "go-jump", QStyle::SP_ArrowRight},
    {CommandId::Telnet, "utilities-terminal", QStyle::SP_ComputerIcon},
    {CommandId::Cut, "edit-cut", None},
    {CommandId::Copy, "edit-copy", None},
    {CommandId::Paste, "edit-paste", None},
    {CommandId::Find, "edit-find", QStyle::SP_FileDialogContentsView},
    {CommandId::Replace, "edit-find-replace", None},
    {CommandId::SearchTable, "system-search", QStyle::SP_FileDialogContentsView},
    {CommandId::Cascade, "window-new", QStyle::SP_TitleBarNormalButton},
    {CommandId::TileHorizontally, "view-split-top-bottom", None},
    {CommandId::TileVertically, "view-split-left-right", None},
};

// A plain picture for commands neither the theme nor the style has one
// for in toolbar size: a rounded tile with the first letter of the button's text.
QIcon drawn(CommandId id)
{
    if (id == CommandId::DisplayTopology)
        return TnmIcons::application();
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x2f, 0x5d, 0x8a), 2));
    p.setBrush(QColor(0xdc, 0xe8, 0xf4));
    p.drawRoundedRect(QRectF(3, 3, 26, 26), 5, 5);
    QFont font = p.font();
    font.setPixelSize(16);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(3, 3, 26, 26), Qt::AlignCenter,
               QString::fromLatin1(Commands::info(id).toolText).left(1));
    return QIcon(pixmap);
}

} // namespace

namespace ToolBarIcons {

QIcon icon(CommandId id)
{
    // A picture that exists only in menu size would give a tiny button
    // among full-sized ones.
    const auto fullSized = [](const QIcon &icon) {
        return !icon.isNull() && icon.actualSize(QSize(24, 24)).width() >= 22;
    };
    for (const ThemeName &name : Names) {
        if (name.id != id)
            continue;
        const QIcon themed = QIcon::fromTheme(QString::fromLatin1(name.theme));
        if (fullSized(themed))
            return themed;
        if (name.standard != None) {
            const QIcon standard = QApplication::style()->standardIcon(name.standard);
            if (fullSized(standard))
                return standard;
        }
        break;
    }
    return drawn(id);
}

} // namespace ToolBarIcons
