#pragma once

class KeyboardCommands;

// The level keyboards that animate their own music lights are sent: the loudness (0 to 128) times
// the sensitivity slider (0 to 200) / 50, held to 255.
int MusicLevelOf(int loudness, int sensitivity_slider);

// Sends the level report with the music style (1 or 2). The link holds its lock for the transfer,
// so it may be called from any thread while another closes the keyboard.
bool SendMusicLevel(KeyboardCommands& commands, int style, int loudness, int sensitivity_slider);
