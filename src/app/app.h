// Command line of the numpath program: options, then the windowed game or the headless driver.
#pragma once

int RunApp(int argc, char** argv);
