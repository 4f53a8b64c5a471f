#pragma once

#include <span>

// Every command the main window offers, in one table: its caption, long
// hint (shown in the status bar), shortcut and toolbar text. Menus, the
// toolbar and the areas that implement the commands all refer to them by
// id, never by caption.
enum class CommandId {
    OpenTable,
    CloseTable,
    SaveTable,
    SaveTableAs,
    OpenConfigDocument,
    SaveConfigDocumentAs,
    PrintConfigDocument,
    PrintSetup,
    Exit,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Delete,
    SelectAll,
    Find,
    Replace,
    SetFonts,
    SearchTable,
    Connect,
    DisplayTopology,
    GraphicalTracing,
    Telnet,
    ExportExcel,
    Cascade,
    TileHorizontally,
    TileVertically,
    MinimizeAll,
    ArrangeAll,
    SampleIos,
    SampleCatos,
    HelpContents,
    Tutorials,
    FeedbackAndSupport,
    Homepage,
    About,
};

struct CommandInfo
{
    CommandId id;
    const char *caption;
    const char *hint;        // the long hint, shown in status panel 0
    const char *shortcut;    // empty when the command has none
    const char *toolText;    // the toolbar button's text; empty when not on the toolbar
    const char *toolTip;     // the button's short hint; empty means the long hint
    // Commands whose implementation is still to come: they may stay
    // unbound, and then do nothing.
    bool mayStayUnbound = false;
};

// One entry of a menu or of the toolbar: a command, or a separator.
struct CommandSlot
{
    bool separator = false;
    CommandId id = CommandId::Exit;
};

struct MenuLayout
{
    const char *caption;
    std::span<const CommandSlot> items;
};

namespace Commands {

const CommandInfo &info(CommandId id);
std::span<const CommandInfo> all();
// The menus from left to right, each with its items in order.
std::span<const MenuLayout> menus();
// The toolbar's buttons from left to right.
std::span<const CommandSlot> toolBar();

} // namespace Commands
