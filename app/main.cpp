/*
 * Hands the arguments to RunCommandLine and exits with its status.
 */
#include "app/CommandRegistry.h"

int main(int argc, char** argv) { return qv::app::RunCommandLine(argc, argv); }
