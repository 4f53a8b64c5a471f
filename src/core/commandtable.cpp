/*
 * Holds the main window's commands and their arrangement as constexpr arrays: a table of command
 * texts indexed by CommandId, a list of slots per menu, the menu list and the toolbar list. A
 * static_assert proves at compile time that each entry's position equals its id, which lets info()
 * index the table directly. The accessors return spans over arrays with static storage, so the
 * spans stay valid for the whole run.
 */
#include "core/commandtable.h"

#include <array>
#include <cassert>

namespace {

using enum CommandId;

// In CommandId order; info() relies on it and the test checks it.
constexpr CommandInfo Table[] = {
    {OpenTable, "&Open Interface Table", "Open a table", "Ctrl+O", "Open", "Open"},
    {CloseTable, "&Close Interface Table", "Close the current interface table", "", "", ""},
    {SaveTable, "&Save Current Interface Table", "Save current table", "Ctrl+S", "Save", "Save"},
    {SaveTableAs, "Save Current Interface Table &As...", "Save current table as", "", "Save As", ""},
    {OpenConfigDocument, "Ope&n Configuration Document", "Open configuration document", "Ctrl+N",
     "Open Doc", ""},
    {SaveConfigDocumentAs, "Sa&ve Current Configuration Document As...",
     "Save current configuration document as", "", "Save Doc", ""},
    {PrintConfigDocument, "&Print Current Configuration Document", "Print configuration document",
     "Ctrl+P", "Print", ""},
    {PrintSetup, "Print Setup", "Set up the printer", "", "", ""},
    {Exit, "E&xit", "Exit the program", "", "", ""},
    {Undo, "&Undo", "Undo", "Ctrl+Z", "", ""},
    {Redo, "&Redo", "Redo", "Ctrl+Y", "", ""},
    {Cut, "Cu&t", "Cut", "Ctrl+X", "Cut", ""},
    {Copy, "&Copy", "Copy", "Ctrl+C", "Copy", ""},
    {Paste, "&Paste", "Paste", "Ctrl+V", "Paste", ""},
    {Delete, "&Delete", "Delete", "Ctrl+D", "", ""},
    {SelectAll, "&Select All", "Select all", "", "", ""},
    {Find, "&Find...", "Find", "Ctrl+F", "Find", ""},
    {Replace, "R&eplace", "Replace", "Ctrl+R", "Replace", ""},
    {SetFonts, "Set F&onts...", "Set fonts", "Ctrl+Alt+S", "", ""},
    {SearchTable, "Search &Interface Table", "Search a interface table", "Ctrl+I", "Search", ""},
    {Connect, "&Configuration and Interface Table Analysis", "Configuration and interface table analysis",
     "", "Connect", ""},
    {DisplayTopology, "&Display Topology", "Display topology", "", "Topology", ""},
    {GraphicalTracing, "&Graphical Tracing", "Graphical tracing", "", "Trace", ""},
    {Telnet, "Telnet to a Device", "Telnet to a device", "", "Telnet", ""},
    {ExportExcel, "&Export to EXCEL", "Export to excel", "", "Excel", ""},
    {Cascade, "&Cascade", "Cascade", "", "Cascade", ""},
    {TileHorizontally, "Tile &Horizontally", "Tile horizontally", "", "Tile H", ""},
    {TileVertically, "Tile &Vertically", "Tile vertically", "", "Tile V", ""},
    {MinimizeAll, "&Minimize All", "Minimize all", "", "", ""},
    {ArrangeAll, "&Arrange All", "Arrange all", "", "", ""},
    {SampleIos, "Cisco IOS", "Cisco IOS sample", "", "", ""},
    {SampleCatos, "Cisco CATOS", "Cisco CATOS sample", "", "", ""},
    {HelpContents, "&Contents", "Help contents", "F1", "", ""},
    {Tutorials, "&Tutorials", "Tutorials", "", "", ""},
    {FeedbackAndSupport, "&Feedback and Support", "Feedback and support", "", "", ""},
    {Homepage, "&TNM Homepage", "TNM homepage", "", "", ""},
    {About, "&About Talvex Network Management", "About Talvex Network Management", "", "", ""},
};

// Compares each entry's position with its id: Table[3] must be SaveTableAs, whose value is 3. An
// entry inserted out of place fails the build.
constexpr bool tableInIdOrder()
{
    for (std::size_t i = 0; i < std::size(Table); ++i) {
        if (static_cast<std::size_t>(Table[i].id) != i)
            return false;
    }
    return true;
}
static_assert(tableInIdOrder(), "the command table must list the commands in CommandId order");

// A command slot with the separator flag off.
constexpr CommandSlot item(CommandId id) { return {false, id}; }
// Marks a separator; its id is the filler value Exit, the same as CommandSlot's default.
constexpr CommandSlot Separator{true, Exit};

constexpr CommandSlot FileMenu[] = {
    item(OpenTable), item(CloseTable), item(SaveTable), item(SaveTableAs), Separator,
    item(OpenConfigDocument), item(SaveConfigDocumentAs), item(PrintConfigDocument), item(PrintSetup),
    item(Exit),
};
constexpr CommandSlot EditMenu[] = {
    item(Undo), item(Redo), Separator, item(Cut), item(Copy), item(Paste), item(Delete),
    item(SelectAll), Separator, item(Find), item(Replace), item(SetFonts), Separator,
    item(SearchTable),
};
constexpr CommandSlot AnalysisMenu[] = {
    item(Connect), item(DisplayTopology), item(GraphicalTracing), Separator, item(Telnet),
    item(ExportExcel),
};
constexpr CommandSlot WindowMenu[] = {
    item(Cascade), item(TileHorizontally), item(TileVertically), item(MinimizeAll), item(ArrangeAll),
};
constexpr CommandSlot SampleMenu[] = {item(SampleIos), item(SampleCatos)};
constexpr CommandSlot HelpMenu[] = {
    item(HelpContents), Separator, item(Tutorials), item(FeedbackAndSupport), item(Homepage),
    Separator, item(About),
};

// Each span binds to its array's full length, so adding a slot to a menu array needs no change
// here.
constexpr MenuLayout Menus[] = {
    {"&File", FileMenu},       {"&Edit", EditMenu},     {"&Analysis", AnalysisMenu},
    {"&Window", WindowMenu},   {"&Sample", SampleMenu}, {"&Help", HelpMenu},
};

// The toolbar's order differs from the Analysis menu: Export comes right after Connect, before
// Display Topology and Graphical Tracing.
constexpr CommandSlot ToolBar[] = {
    item(OpenTable), item(SaveTable), item(SaveTableAs), Separator,
    item(OpenConfigDocument), item(SaveConfigDocumentAs), item(PrintConfigDocument), Separator,
    item(Connect), item(ExportExcel), item(DisplayTopology), item(GraphicalTracing), item(Telnet),
    Separator,
    item(Cut), item(Copy), item(Paste), item(Find), item(Replace), item(SearchTable), Separator,
    item(Cascade), item(TileHorizontally), item(TileVertically),
};

} // namespace

namespace Commands {

const CommandInfo &info(CommandId id)
{
    const auto index = static_cast<std::size_t>(id);
    // An id beyond the table stops a debug build here; for listed ids the static_assert above
    // makes the index the entry's own position.
    assert(index < std::size(Table));
    return Table[index];
}

std::span<const CommandInfo> all()
{
    // All commands, in CommandId order.
    return Table;
}

std::span<const MenuLayout> menus()
{
    return Menus;
}

std::span<const CommandSlot> toolBar()
{
    return ToolBar;
}

} // namespace Commands
