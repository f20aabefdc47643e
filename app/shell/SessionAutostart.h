#pragma once

#include <filesystem>

// Starting the program with the user's desktop session: an autostart entry named after the device
// name ($XDG_CONFIG_HOME/autostart/<device name>.desktop) that runs the program from the folder it
// runs in now.

// The program the entry starts: <program folder>/Keyvane.
std::filesystem::path AutostartProgram();
// Whether the entry is there.
bool IsAutostartOn();
// Writes (on) or removes (off) the entry, then reads it back: the state it is really in, so a
// failed write shows as off and a failed removal as on.
bool SetAutostart(bool on);
