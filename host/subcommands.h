// The subcommands of velhost, each in a file of its own; main.cpp's table names them. Each takes
// the words after its name and gives the exit status.
#pragma once
#include <string>
#include <vector>

namespace velhost {

using Args = std::vector<std::string>;

int DemoCommand(const Args &args);      // command_demo.cpp
int KelpCommand(const Args &args);      // command_kelp.cpp
int FormInfoCommand(const Args &args);  // command_forminfo.cpp
int MsgShowCommand(const Args &args);   // command_msgshow.cpp
int HelpCommand(const Args &args);      // command_help.cpp
int ObjlibCommand(const Args &args);    // command_objlib.cpp
int PrintCommand(const Args &args);     // command_print.cpp

}  // namespace velhost
