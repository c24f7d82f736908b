#pragma once

// The program's name and version as the start-up log and the window title show them.
#define VELMORA_NAME "Velmora"
#define VELMORA_VERSION_TEXT "Version 0.24.0;122"
