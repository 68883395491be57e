#pragma once
// The program's own commands. The numbers are fixed: menus, status keys and the
// windows that take them (recipe and log windows) all refer to them.

#include "ui/screen/commands.h"

namespace recipes {

using ui::Command;

inline constexpr Command CmdNewRecipe = 101;
inline constexpr Command CmdGetRecipe = 102;
inline constexpr Command CmdSave = 103;
inline constexpr Command CmdOpenFile = 104;
inline constexpr Command CmdPrint = 105;
inline constexpr Command CmdAbout = 106;
inline constexpr Command CmdChangeDir = 107;
inline constexpr Command CmdDosShell = 108;
inline constexpr Command CmdCalculator = 109;
inline constexpr Command CmdShowClipboard = 110;
inline constexpr Command CmdTile = 111;
inline constexpr Command CmdCascade = 112;
inline constexpr Command CmdSortOrder = 114;
inline constexpr Command CmdDelete = 115;
inline constexpr Command CmdPack = 116;
inline constexpr Command CmdOpenLog = 117;
inline constexpr Command CmdCalendar = 118;
inline constexpr Command CmdHopWorksheet = 119;
inline constexpr Command CmdBeerLabels = 120;
inline constexpr Command CmdImport = 121;
inline constexpr Command CmdExport = 122;
inline constexpr Command CmdGetTemplate = 123;
inline constexpr Command CmdExportBeerXml = 124;
inline constexpr Command CmdImportBeerXml = 125;
inline constexpr Command CmdExportBeerJson = 126;
inline constexpr Command CmdImportBeerJson = 127;
// Options > Back Up Book: the whole book into one archive (shell/backup.h).
inline constexpr Command CmdBackup = 128;
// Tools > Recipe Figures and Tools > Scale Recipe, enabled while a recipe
// window is the selected window.
inline constexpr Command CmdRecipeFigures = 130;
inline constexpr Command CmdScaleRecipe = 131;

// Broadcast to the desktop once a recipe is deleted; infoPtr points to its
// identifier (int32_t). Windows of its log entries take note.
inline constexpr Command CmdRecipeDeleted = 1000;

}  // namespace recipes
