// zymo: reads the command line, finds and prepares the data directory,
// builds the application on the terminal and runs it.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/country.h"
#include "io/file.h"
#include "shell/backup.h"
#include "shell/command_line.h"
#include "shell/cookbook_app.h"
#include "shell/data_dir.h"
#include "shell/fatal.h"
#include "shell/instance_lock.h"
#include "store/engine/engine.h"
#include "ui/terminal/terminal_backend.h"

int main(int argc, char** argv) {
  const shell::CommandLine command =
      shell::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (command.action == shell::CommandLine::Action::UsageError) {
    std::fprintf(stderr, "zymo: %s\n%s\nTry 'zymo --help' for more information.\n",
                 command.error.c_str(), shell::UsageLine().c_str());
    return shell::kUsageExit;
  }
  if (command.action == shell::CommandLine::Action::Version)
    return shell::WriteAndClose(stdout, shell::VersionText(), stderr);
  // The one road to the operating system, for the whole run.
  io::PosixFileSystem files;
  std::string dataDir =
      shell::FindDataDir(files, std::getenv, shell::OwnExecutablePath(), command.dataDir);
  if (command.action == shell::CommandLine::Action::Help)
    return shell::WriteAndClose(stdout, shell::HelpText(dataDir), stderr);
  // Said on the normal screen while there is one, rather than as an engine
  // halt once the tables cannot be created.
  if (std::string problem = shell::PrepareDataDir(files, dataDir); !problem.empty()) {
    std::fprintf(stderr, "zymo: %s\n", problem.c_str());
    return 1;
  }
  // A printer file named relative to the starting directory stays there
  // after Chg Dir; a "|command" is left as it is.
  std::optional<std::string> printer;
  if (const char* setting = std::getenv("ZYMO_PRINTER"); setting != nullptr)
    printer = *setting != '\0' && *setting != '|' ? shell::Anchored(files, setting) : setting;

  // Before anything is opened: a second copy leaves every file alone. A lock
  // that cannot be taken keeps nobody out, so that is no start either unless
  // the brewer says so; a copy holding the lock keeps this one out even then.
  shell::InstanceLock::Outcome locking;
  pid_t holder = 0;
  std::string lockProblem;
  auto lock = shell::InstanceLock::Acquire(files, dataDir, &locking, &holder, &lockProblem);
  if (locking == shell::InstanceLock::Outcome::kHeld) {
    std::fprintf(stderr, "%s\n", shell::AlreadyRunningMessage(dataDir, holder).c_str());
    return shell::kAlreadyRunningStatus;
  }
  if (locking == shell::InstanceLock::Outcome::kUnlockable && !command.noLock) {
    std::fprintf(stderr, "%s\n", shell::CannotLockMessage(dataDir, lockProblem).c_str());
    return 1;
  }

  // With the lock held nothing writes the tables while they are copied.
  if (command.action == shell::CommandLine::Action::Backup) {
    base::SystemDateClock clock;
    return shell::BackupCommand(files, dataDir, command.backupFile, clock, stdout, stderr);
  }

  // The country setting is read here, once, and handed down.
  store::Engine engine(files, base::CountryFromEnvironment(std::getenv));
  // A halt is the shell's to report: the terminal is its too.
  engine.SetFatalHandler(shell::EngineHalt(engine));

  std::string error;
  auto backend = ui::TerminalBackend::Create({}, &error);
  if (!backend) {
    std::fprintf(stderr, "zymo: %s\n", error.c_str());
    return 1;
  }
  shell::SetFatalCleanup([&engine] {
    ui::RestoreTerminalNow();
    // On the way out after a fatal error that is told already.
    (void)engine.CloseDatabases();
  });

  // SIGINT, SIGTERM and SIGHUP are acted on between operations: unsaved
  // texts to rescue files, the tables closed as after Exit, 128 + signal.
  int stopSignal = 0;
  std::vector<std::string> rescued;
  {
    shell::CookbookApp app(std::move(backend), dataDir, files, engine);
    app.GetCookbook().printer = printer;
    app.RunSession();
    stopSignal = app.StopSignal();
    rescued = app.RescuedFiles();
  }
  if (stopSignal == 0) return 0;
  for (const std::string& name : rescued)
    std::fprintf(stderr, "zymo: unsaved text kept in %s%s\n", dataDir.c_str(), name.c_str());
  return 128 + stopSignal;
}
