/*
 * Starts the full program by handing its arguments to RunApplication.
 */
#include "app/Application.h"

int main(int argc, char** argv) {
  return sylvoran::RunApplication(argc, argv);
}
