// The `sylvoran` command. Jobs that need no window (the GEDCOM import, the version, the help)
// run here, in a program that does not load the graphical libraries and so starts in a fraction
// of the time; everything else is handed, with the same arguments, to the full program
// "sylvoran-app" in the same folder.
#include "app/CoreJobs.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  using namespace sylvoran;
  const CommandLine cl = ParseCommandLine(Arguments(argc, argv));
  if (IsCoreJob(cl)) {
    return RunCoreJob(cl, argc, argv);
  }
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) {
    std::fprintf(stderr, "sylvoran: cannot find its own program file: %s\n", std::strerror(errno));
    return 127;
  }
  self[n] = '\0';
  std::string program(self);
  program.resize(program.rfind('/') + 1);
  program += "sylvoran-app";
  execv(program.c_str(), argv);
  std::fprintf(stderr, "sylvoran: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
  return 127;
}
