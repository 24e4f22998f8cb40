// The in-game console: a window over the upper half of the screen with the program's log lines, a line
// editor with a history, and a table of commands and variables that typed lines and "startup.cfg" run.
#pragma once

#include <cstdint>

void CONSOLE_Start();
void CONSOLE_ProcessKeys();
void CONSOLE_Draw();
int32_t CONSOLE_IsOpen();
int32_t CONSOLE_SetOpen(int32_t flag);
void CONSOLE_Execute(const char* line);
int32_t CONSOLE_ArgCount();
const char* CONSOLE_Arg(int32_t index);
void CONSOLE_AddHistory(const char* line);
void CONSOLE_FreeOutput();
void CONSOLE_FreeHistory();
void CONSOLE_Shutdown();
void CONSOLE_RunStartupScript();

// The command table.
struct consolecmdrec;
using consolehandler = void (*)(const consolecmdrec& command);
struct consolecmdrec {
  char name[64];
  char help[64];
  int32_t* variable;  // null for commands
  consolehandler handler;
};
void CONSOLE_AddCommand(const char* name, const char* help, int32_t* variable, consolehandler handler);
void CONSOLE_InitCommands();
void CONSOLE_DrawOverlays();
const consolecmdrec* CONSOLE_CommandAt(int32_t index);
int32_t CONSOLE_CommandCount();

// The first 30 characters of the last entered line, which the chat sends; terminated.
extern char consolechatline[31];
extern int32_t transconsole;
extern int32_t debugjoystick;
extern int32_t debugsound;
