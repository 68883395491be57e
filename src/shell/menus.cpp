/*
 * Builds the menu tree and the status line as plain data; nothing here carries a command out. An
 * item pairs a text with a command, so its effect is found by searching for the Cmd name. Several
 * keys are bound in both tables, and a change to one of them has to be made in both.
 */
#include "shell/menus.h"

#include "recipes/commands.h"

namespace shell {
namespace {

using ui::MenuItem;
using namespace recipes;

// The parse result is dereferenced at once, so the name has to be one that ParseKeyName knows; the
// compiler cannot check that.
ui::KeyEvent K(const char* name) {
  return *ui::ParseKeyName(name);
}

// For commands without a shortcut: the empty braces stand where the key would go.
MenuItem Item(const char* text, ui::Command command, uint16_t helpCtx) {
  return MenuItem::Item(text, command, {}, helpCtx);
}
// `key` is parsed while `caption` is the text for the reader, and nothing ties the two together.
// They differ in spelling, "Shift+F4" against "Shift-F4", and have to be changed as a pair.
MenuItem Item(const char* text, ui::Command command, uint16_t helpCtx, const char* key,
              const char* caption) {
  return MenuItem::Item(text, command, K(key), helpCtx, caption);
}

}  // namespace

// Tildes enclose the letter that picks an item: "E~x~it" answers to x, while "About" has no such
// letter. The number after the command is the help context. These numbers do not follow the menu
// order (New Recipe has 6, Get Recipe 8, Get Template 7), so an item that moves takes its number
// along, and a new one needs a number not yet used. The submenus themselves pass 0.
ui::Menu MainMenu() {
  return {
      MenuItem::SubMenu("~F~ile", 0,
                        {
                            Item("~N~ew Recipe...", CmdNewRecipe, 6, "Alt+N", "Alt-N"),
                            Item("Get ~R~ecipe...", CmdGetRecipe, 8, "F3", "F3"),
                            Item("Get ~T~emplate...", CmdGetTemplate, 7, "Alt+T", "Alt-T"),
                            Item("~O~pen File...", CmdOpenFile, 14),
                            Item("~S~ave...", CmdSave, 11, "F2", "F2"),
                            Item("Save to ~F~ile...", ui::CmdSaveToFile, 15),
                            Item("~D~elete...", CmdDelete, 13),
                            Item("Open ~L~og...", CmdOpenLog, 16, "Alt+L", "Alt-L"),
                            Item("~C~hg Dir...", CmdChangeDir, 56),
                            Item("~P~rint...", CmdPrint, 18, "Alt+P", "Alt-P"),
                            Item("About", CmdAbout, 4),
                            MenuItem::Separator(),
                            Item("D~O~S Shell", CmdDosShell, 21),
                            Item("E~x~it", ui::CmdQuit, 22, "Alt+X", "Alt-X"),
                        }),
      MenuItem::SubMenu("~E~dit", 0,
                        {
                            Item("~U~ndo", ui::CmdUndo, 24, "Ctrl+Z", "Ctrl-Z"),
                            MenuItem::Separator(),
                            Item("Cu~t~", ui::CmdCut, 25, "Shift+Del", "Shift-Del"),
                            Item("~C~opy", ui::CmdCopy, 26, "Ctrl+Ins", "Ctrl-Ins"),
                            Item("~P~aste", ui::CmdPaste, 27, "Shift+Ins", "Shift-Ins"),
                            Item("~S~how clipboard", CmdShowClipboard, 28),
                            MenuItem::Separator(),
                            Item("~C~lear", ui::CmdClear, 29, "Ctrl+Del", "Ctrl-Del"),
                        }),
      MenuItem::SubMenu("~S~earch", 0,
                        {
                            Item("~F~ind...", ui::CmdFind, 31),
                            Item("~R~eplace...", ui::CmdReplace, 32),
                            Item("~S~earch again", ui::CmdSearchAgain, 33),
                        }),
      MenuItem::SubMenu("~O~ptions", 0,
                        {
                            Item("~S~ort Order...", CmdSortOrder, 35),
                            Item("~P~ack Database", CmdPack, 36),
                            Item("E~x~port to ZEX file...", CmdExport, 37),
                            Item("~I~mport ZEX file...", CmdImport, 38),
                            Item("~E~xport to BeerXML...", CmdExportBeerXml, 60),
                            Item("Import ~B~eerXML...", CmdImportBeerXml, 61),
                            Item("Export ~t~o BeerJSON...", CmdExportBeerJson, 62),
                            Item("Import Beer~J~SON...", CmdImportBeerJson, 63),
                            Item("Back ~U~p Book...", CmdBackup, 65),
                            MenuItem::Separator(),
                            Item("~W~ord Wrap", ui::CmdWordWrap, 64),
                        }),
      MenuItem::SubMenu("~T~ools", 0,
                        {
                            Item("~C~alculator", CmdCalculator, 2),
                            Item("Ca~l~endar", CmdCalendar, 3),
                            Item("~H~op IBU worksheet", CmdHopWorksheet, 49),
                            Item("~P~rint Beer Labels", CmdBeerLabels, 40),
                            MenuItem::Separator(),
                            Item("~R~ecipe Figures", CmdRecipeFigures, 70, "F4", "F4"),
                            Item("~S~cale Recipe...", CmdScaleRecipe, 71, "Shift+F4", "Shift-F4"),
                        }),
      MenuItem::SubMenu("~W~indows", 0,
                        {
                            Item("~S~ize/move", ui::CmdResize, 42, "Ctrl+F5", "Ctrl-F5"),
                            Item("~Z~oom", ui::CmdZoom, 43, "F5", "F5"),
                            Item("~T~ile", CmdTile, 44),
                            Item("C~a~scade", CmdCascade, 45),
                            Item("~N~ext", ui::CmdNext, 46, "F6", "F6"),
                            Item("~P~revious", ui::CmdPrev, 47, "Shift+F6", "Shift-F6"),
                            Item("~C~lose", ui::CmdClose, 48, "Alt+F3", "Alt-F3"),
                        }),
  };
}

// One definition spans 0 to 0xFFFF, the full range of the uint16_t help numbers above, so the line
// serves every context. F1 and F10 are bound here and not in the menu; the other keys repeat menu
// bindings. F3, captioned Open, is the menu's Get Recipe and not its Open File. The last entry has
// an empty text: it binds Ctrl+F5 without showing a caption.
std::vector<ui::StatusDef> MainStatusLine() {
  return {{0,
           0xFFFF,
           {
               {"~F1~ Help", K("F1"), ui::CmdHelp},
               {"~F2~ Save", K("F2"), CmdSave},
               {"~F3~ Open", K("F3"), CmdGetRecipe},
               {"~Alt-F3~ Close", K("Alt+F3"), ui::CmdClose},
               {"~F5~ Zoom", K("F5"), ui::CmdZoom},
               {"~F6~ Next", K("F6"), ui::CmdNext},
               {"~F10~ Menu", K("F10"), ui::CmdMenu},
               {"", K("Ctrl+F5"), ui::CmdResize},
           }}};
}

}  // namespace shell
