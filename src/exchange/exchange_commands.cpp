#include "exchange/exchange_commands.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "exchange/book_exchange.h"
#include "exchange/exchange_file.h"
#include "exchange/recipe_line.h"
#include "recipes/write_failure.h"
#include "store/text.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_box.h"

namespace exchange {
namespace {

// The path chosen in the exchange file dialog, or empty on Cancel.
std::string ChooseFile(recipes::Cookbook& cookbook, const char* title, uint16_t helpCtx) {
  return ChooseExchangeFile(cookbook, "*.ZEX", title, helpCtx);
}

void ShowMessage(recipes::Cookbook& cookbook, const std::string& text) {
  if (cookbook.showMessage) cookbook.showMessage(text);
}

void HideMessage(recipes::Cookbook& cookbook) {
  if (cookbook.hideMessage) cookbook.hideMessage();
}

void ErrorBox(recipes::Cookbook& cookbook, const std::string& text) {
  ui::MessageBox(cookbook.App(), text, ui::kMfError | ui::kMfOKButton);
}

// While a command runs its operation, a failed file is left to the command:
// it names the whole path and the cause noted when the file failed, where
// the cookbook's hook can only name the number and the file.
class FileFailuresToldHere {
 public:
  explicit FileFailuresToldHere(recipes::Cookbook& cookbook)
      : cookbook_(cookbook), hook_(std::exchange(cookbook.fatalFileError, nullptr)) {}
  ~FileFailuresToldHere() { cookbook_.fatalFileError = std::move(hook_); }
  FileFailuresToldHere(const FileFailuresToldHere&) = delete;
  FileFailuresToldHere& operator=(const FileFailuresToldHere&) = delete;

 private:
  recipes::Cookbook& cookbook_;
  std::function<void(const std::string&, int)> hook_;
};

void ShowFileFailure(recipes::Cookbook& cookbook, const FileFailure& failure) {
  ++cookbook.failuresShown;
  ErrorBox(cookbook, FileFailureText(failure));
}

}  // namespace

void ExportCommand(recipes::Cookbook& cookbook) {
  std::string path = ChooseFile(cookbook, "Export To", kHcExportDialog);
  if (path.empty()) return;
  if (!HasExchangeExtension(path)) {
    ErrorBox(cookbook, "Filename must end with .ZEX");
    return;
  }
  // Told before anything is written, so the brewer can rename them first.
  const std::vector<std::string> commas = RecipesWithCommas(cookbook);
  if (!commas.empty() && ui::MessageBox(cookbook.App(), CommasMessage(commas),
                                        ui::kMfWarning | ui::kMfOKCancel) != ui::CmdOK)
    return;
  ShowMessage(cookbook, "Exporting files to " + store::TrimRight(path) + "...");
  io::FileSystem& files = cookbook.Editor().files;  // the program's one road to the disk
  int written = 0;
  FileFailure failure;
  int rc = 0;
  {
    FileFailuresToldHere toldHere(cookbook);
    rc = ExportRecipes(cookbook, path, files, &written, &failure);
  }
  HideMessage(cookbook);
  if (rc != 0)
    ShowFileFailure(cookbook, failure);
  else
    ui::MessageBox(cookbook.App(),
                   std::to_string(written) + (written == 1 ? " recipe" : " recipes") +
                       " written to " + store::TrimRight(path) + ".",
                   ui::kMfInformation | ui::kMfOKButton);
}

void ImportCommand(recipes::Cookbook& cookbook) {
  std::string path = ChooseFile(cookbook, "Open file", kHcImportDialog);
  if (path.empty()) return;
  io::FileSystem& files = cookbook.Editor().files;  // the program's one road to the disk
  if (!files.Exists(path)) {
    ErrorBox(cookbook, path + " not found.");
    return;
  }
  ShowMessage(cookbook, "Importing files from " + store::TrimRight(path) + "...");
  // The refusal is shown with the message window still up, as the import
  // finds it while it runs.
  std::vector<std::string> shortened;
  ImportSummary summary;
  FileFailure failure;
  ImportResult result = ImportResult::kImported;
  {
    FileFailuresToldHere toldHere(cookbook);
    result = ImportRecipes(cookbook, path, files, &shortened, &summary, nullptr, &failure);
  }
  if (result == ImportResult::kNotExchangeFile) ErrorBox(cookbook, path + " is not an ZEX file.");
  if (result == ImportResult::kBookFull)
    ErrorBox(cookbook, recipes::IdentifiersUsedUpText("recipe", store::kMostRecipeId));
  HideMessage(cookbook);
  if (result == ImportResult::kFileError) ShowFileFailure(cookbook, failure);
  // Text lines beyond what a memo holds were left out: say so rather than
  // let the brewer find a recipe cut short later.
  if (!shortened.empty())
    ui::MessageBox(cookbook.App(), ShortenedTextsMessage(shortened),
                   ui::kMfWarning | ui::kMfOKButton);
  // After a failed write (told in its own box) the brewer still learns what
  // came in before it.
  if (result == ImportResult::kImported)
    ui::MessageBox(cookbook.App(), ImportSummaryMessage(summary),
                   ui::kMfInformation | ui::kMfOKButton);
  else if (result == ImportResult::kWriteError || result == ImportResult::kBookFull)
    ui::MessageBox(cookbook.App(),
                   "The import stopped at that error: " + ImportSummaryMessage(summary),
                   ui::kMfInformation | ui::kMfOKButton);
}

}  // namespace exchange
