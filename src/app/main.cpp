// numpath's entry point: the windowed game, or the headless driver with --headless.
#include "app/app.h"

int main(int argc, char** argv) { return RunApp(argc, argv); }
