// zymo: finds the data directory, builds the application on the terminal and
// runs it.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "shell/cookbook_app.h"
#include "shell/data_dir.h"
#include "shell/fatal.h"
#include "ui/terminal/terminal_backend.h"

int main() {
  std::string dataDir = shell::FindDataDir(std::getenv, shell::OwnExecutablePath());

  std::string error;
  auto backend = ui::TerminalBackend::Create({}, &error);
  if (!backend) {
    std::fprintf(stderr, "zymo: %s\n", error.c_str());
    return 1;
  }
  shell::SetFatalCleanup([] { ui::RestoreTerminalNow(); });

  {
    shell::CookbookApp app(std::move(backend), dataDir);
    app.RunSession();
  }
  return 0;
}
