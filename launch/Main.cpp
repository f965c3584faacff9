/*
 * Hands the process arguments to ProcessEntry and returns its result as the exit code.
 */
#include "launch/ProcessEntry.h"

int main(int argc, char** argv) { return ProcessEntry(argc, argv); }
