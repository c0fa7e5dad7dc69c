// velhost msgshow ID [--script FILE] [--headless]: message ID of VELMSG.SYS in the host window.
#include "catalogue_entry.h"
#include "host_session.h"
#include "msgshow_command.h"
#include "subcommands.h"

namespace velhost {

int MsgShowCommand(const Args &args) {
    static const char kUsage[] = "msgshow ID [--script FILE] [--headless]";
    HostOptions o;
    std::string error;
    uint16_t id = 0;
    if (!ParseHostOptions(args, &o, &error) || o.words.size() != 1) return UsageError(error, kUsage);
    if (!ParseMessageId(o.words[0].c_str(), &id)) return UsageError("not a message id: " + o.words[0], kUsage);
    return RunAsHost(o, !o.headless, [id](plat::HWND host, ScriptRunner *runner) {
        if (RunMessageShow(host, id) >= 0) return 0;
        if (runner) runner->Fail("VELMSG.SYS cannot show a message");
        return kNoLibrary;
    });
}

}  // namespace velhost
