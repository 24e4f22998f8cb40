// The in-game console: the log's window, a line editor with history, and commands.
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

extern char consolechatline[30];
