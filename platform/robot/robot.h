// The robot: runs a script of user steps against the program on the headless display.
//
// It acts in the idle hook of the message loop, so each step sees the effect of every
// earlier one: an action gives its input and returns to the loop; expectations are
// checked at once. Each step is printed as it runs; the first failed expectation prints
// the line and what was shown instead and ends the program with exit code 1.
#pragma once
#include <string>

namespace zan::robot {

// Loads and parses the script and installs the robot; false (with *error) when the
// script cannot be read or has a malformed line.
bool StartScript(const std::string& path, std::string* error);

// Called when the program has ended with `exit_code`: checks the steps that are left
// ("expect exit" and the steps that need no window); answers the exit code of the run:
// 0 when every expectation held, 1 otherwise.
int FinishScript(int exit_code);

}  // namespace zan::robot
