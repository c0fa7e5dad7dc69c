/*
 * Turns the line-based help source into a HelpSource model and turns such a model back into text.
 * Reading goes line by line: text lines go straight to the open topic, while other lines are split
 * into words and handled according to the section that is open. Links are stored by name as they
 * are met and checked after the last line, so a link may name a topic defined further down. Errors
 * stop the reading at once, with a message that starts with the line number. The writing half
 * escapes strings and text so that the reading half gets the same bytes back.
 */
#include "tools/hlxc/help_source.h"

#include <charconv>
#include <cstdio>
#include <set>

namespace hlxc {
namespace {

// ---- reading -------------------------------------------------------------------------------

int HexValue(char c) {
    // Both letter cases are accepted; -1 lets ReadEscape tell a bad digit from the value 0.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads one escape at text[i] == '\\' into `out`; gives the characters used, 0 when bad.
size_t ReadEscape(std::string_view text, size_t i, std::string *out) {
    // A backslash as the last character has nothing to escape. TextLine handles that case itself
    // before it calls here, so this is an error for strings in quotes.
    if (i + 1 >= text.size()) return 0;
    char c = text[i + 1];
    if (c == '\\' || c == '"') {
        *out += c;
        return 2;
    }
    if (c == 'x') {
        // Both digits must be present, so index i + 3 has to exist. For \x41 the digits give 4 *
        // 16 + 1 = 65, the letter A, and 4 characters are used.
        if (i + 3 >= text.size()) return 0;
        int hi = HexValue(text[i + 2]), lo = HexValue(text[i + 3]);
        if (hi < 0 || lo < 0) return 0;
        *out += char(hi * 16 + lo);
        return 4;
    }
    return 0;
}

// Holds the state of one pass over the text. The methods return false after Fail has set the
// message, and callers pass that false up unchanged, so the first error ends the run.
class Parser {
public:
    // Keeps a view and two pointers, not copies, so the text, the model and the error string must
    // outlive the parser.
    Parser(std::string_view text, HelpSource *out, std::string *error)
        : text_(text), out_(out), error_(error) {}

    bool Run();

private:
    // The section that the current line belongs to. Sections do not nest: a new one can be opened
    // only in None, and 'end' leads back there.
    enum class Block { None, Info, CrossRef, Topic, Index };

    // Returns false so that a caller can report and leave in one statement. The line number is
    // whatever line_ holds now, which is why Resolve sets it before each check.
    bool Fail(const std::string &what) {
        *error_ = "line " + std::to_string(line_) + ": " + what;
        return false;
    }
    bool Tokenize(std::string_view line, std::vector<std::string> *words, std::vector<bool> *quoted);
    bool TextLine(std::string_view content);
    bool Directive(const std::vector<std::string> &w, const std::vector<bool> &q);
    bool Link(const std::vector<std::string> &w, std::vector<SourceLink> *links);
    bool Number(const std::string &word, long min, long max, long *value);
    bool Date(const std::string &word, help::HlxDate *date);
    bool Name(const std::string &word, bool quoted);
    bool Resolve();

    std::string_view text_;
    HelpSource *out_;
    std::string *error_;
    // Counts from 1 while Run reads, then is set back to stored lines by Resolve.
    int line_ = 0;
    Block block_ = Block::None;
    // These outlast their sections, so a second 'info' or 'index' is refused even after the first
    // was closed.
    bool sawInfo_ = false, sawIndex_ = false, sawVersion_ = false;
};

// Splits a line into words and notes for each whether it stood in quotes; both vectors grow
// together, so the same index fits both. A quoted word may be empty or contain blanks.
bool Parser::Tokenize(std::string_view line, std::vector<std::string> *words,
                      std::vector<bool> *quoted) {
    size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // A '#' starts a comment only where a word would begin: a#b is one word, and a '#' in
        // quotes is plain text.
        if (i >= line.size() || line[i] == '#') return true;
        std::string word;
        if (line[i] == '"') {
            ++i;
            while (true) {
                if (i >= line.size()) return Fail("a string has no closing quote");
                if (line[i] == '"') break;
                if (line[i] == '\\') {
                    // ReadEscape appends the decoded byte itself; only the position is left to
                    // move, by 2 or 4 characters.
                    size_t used = ReadEscape(line, i, &word);
                    if (!used) return Fail("bad escape in a string (use \\\\, \\\" or \\xHH)");
                    i += used;
                } else {
                    word += line[i++];
                }
            }
            // Steps over the closing quote. No blank is required after it, so "a"b gives two
            // words, the first one quoted.
            ++i;
            words->push_back(word);
            quoted->push_back(true);
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
            words->push_back(word);
            quoted->push_back(false);
        }
    }
}

// A text line: "|", one optional blank, the content. A `\` at its very end joins the next line
// without a line break.
bool Parser::TextLine(std::string_view content) {
    // The check also protects back() below: the Topic section is entered right after a topic is
    // added, so the list is not empty.
    if (block_ != Block::Topic) return Fail("text lines ('|') belong inside a topic");
    // Only one blank is dropped; further ones are indentation that belongs to the text.
    if (!content.empty() && content[0] == ' ') content.remove_prefix(1);
    std::string &text = out_->topics.back().text;
    size_t i = 0;
    while (i < content.size()) {
        if (content[i] == '\\') {
            // This test must come before ReadEscape, which would refuse a lone backslash. The
            // lines "| ab\" and "| cd" together give "abcd" and one CR LF.
            if (i + 1 == content.size()) return true;  // joined: no CR LF
            size_t used = ReadEscape(content, i, &text);
            if (!used) return Fail("bad escape in text (use \\\\, \\xHH, or \\ at the end)");
            i += used;
        } else {
            text += content[i++];
        }
    }
    text += "\r\n";
    return true;
}

// Accepts decimal, or hexadecimal after 0x, within min and max inclusive. The result is stored
// only when all checks pass, and callers choose bounds that fit the type they cast to.
bool Parser::Number(const std::string &word, long min, long max, long *value) {
    long v = 0;
    const char *begin = word.data(), *end = word.data() + word.size();
    int base = 10;
    // A bare "0x" is too short for the prefix, so it is read as decimal, stops at the 'x' and is
    // refused.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        begin += 2;
        base = 16;
    }
    auto [p, ec] = std::from_chars(begin, end, v, base);
    // The p != end test refuses trailing characters such as 12a, and ec catches a value too large
    // for long.
    if (ec != std::errc() || p != end || begin == end)
        return Fail("'" + word + "' is not a number");
    if (v < min || v > max)
        return Fail("'" + word + "' is outside " + std::to_string(min) + " .. " +
                    std::to_string(max));
    *value = v;
    return true;
}

bool Parser::Date(const std::string &word, help::HlxDate *date) {
    long y = 0, m = 0, d = 0;
    // When the first dash is missing, b takes over npos from a, so one test below covers both
    // dashes.
    size_t a = word.find('-'), b = a == std::string::npos ? a : word.find('-', a + 1);
    if (b == std::string::npos) return Fail("a date is written YYYY-MM-DD");
    // The year bounds make y - 1900 fit a byte: 2026-05-14 is stored as 126, 5, 14. Month and day
    // are only held to a byte, so the zero date that FormatDate writes as 1900-00-00 can be read
    // back.
    if (!Number(word.substr(0, a), 1900, 2155, &y) || !Number(word.substr(a + 1, b - a - 1), 0, 255, &m) ||
        !Number(word.substr(b + 1), 0, 255, &d))
        return false;
    *date = {uint8_t(y - 1900), uint8_t(m), uint8_t(d)};
    return true;
}

// A name may not begin with a digit or '@' because Link decides by the first character whether a
// target is a number, a cross-reference or a topic.
bool Parser::Name(const std::string &word, bool quoted) {
    bool ok = !quoted && !word.empty() && !(word[0] >= '0' && word[0] <= '9') && word[0] != '@';
    for (char c : word)
        ok = ok && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_' || c == '.');
    return ok ? true : Fail("'" + word + "' is not a name (letters, digits, - _ ., not first a digit)");
}

bool Parser::Link(const std::vector<std::string> &w, std::vector<SourceLink> *links) {
    if (w.size() != 2) return Fail("write: link NAME, link @XREF or link NUMBER");
    SourceLink link;
    // Resolve needs this line for its message, since it checks the link long after the line was
    // read.
    link.line = line_;
    const std::string &target = w[1];
    // An empty quoted target is possible here; its first character then reads as '\0', and it ends
    // up as a topic name that Resolve does not find, because Name refuses empty names.
    if (target[0] >= '0' && target[0] <= '9') {
        long v;
        if (!Number(target, 0, 65535, &v)) return false;
        link.kind = SourceLink::Kind::Number;
        link.number = uint16_t(v);
    } else if (target[0] == '@') {
        link.kind = SourceLink::Kind::CrossRef;
        link.name = target.substr(1);
    } else {
        link.kind = SourceLink::Kind::Topic;
        link.name = target;
    }
    links->push_back(link);
    return true;
}

// Expects at least one word, which Run ensures by skipping lines without any. The words and their
// quoted flags come from Tokenize.
bool Parser::Directive(const std::vector<std::string> &w, const std::vector<bool> &q) {
    const std::string &word = w[0];
    // Requires exactly i + 1 words with the last one in quotes. The size is tested first, so q[i]
    // is not read beyond its end.
    auto needString = [&](size_t i) {
        return w.size() == i + 1 && q[i] ? true : Fail("'" + word + "' takes one quoted string");
    };
    // Handled before the switch because it closes all kinds of section alike.
    if (word == "end") {
        if (block_ == Block::None || w.size() != 1) return Fail("'end' without a section");
        block_ = Block::None;
        return true;
    }
    switch (block_) {
    case Block::None:
        if (word == "version") {
            long v;
            if (sawVersion_ || w.size() != 2) return Fail("one 'version NUMBER' at most");
            if (!Number(w[1], 0, 0xFFFF, &v)) return false;
            sawVersion_ = true;
            out_->version = uint16_t(v);
            return true;
        }
        if (word == "info") {
            if (sawInfo_ || w.size() != 1) return Fail("one 'info' section at most");
            sawInfo_ = true;
            // The Info section is opened only after this, so the case below can use *out_->info
            // without a check.
            out_->info.emplace();
            block_ = Block::Info;
            return true;
        }
        if (word == "xref") {
            // The message set by Name is replaced here by the general form of the line; for a
            // topic, Name's own message is kept.
            if (w.size() != 2 || !Name(w[1], q[1])) return Fail("write: xref NAME");
            SourceCrossRef ref;
            ref.name = w[1];
            ref.line = line_;
            out_->crossRefs.push_back(ref);
            block_ = Block::CrossRef;
            return true;
        }
        if (word == "topic") {
            long id;
            if (w.size() != 4 || !q[3]) return Fail("write: topic NAME ID \"Title\"");
            // The id range is that of int16_t, so the cast below loses nothing. 0xFFFF is refused
            // as 65535; -1 must be written as such.
            if (!Name(w[1], q[1]) || !Number(w[2], -32768, 32767, &id)) return false;
            SourceTopic topic;
            topic.name = w[1];
            topic.id = int16_t(id);
            topic.title = w[3];
            topic.line = line_;
            out_->topics.push_back(topic);
            block_ = Block::Topic;
            return true;
        }
        if (word == "index") {
            if (sawIndex_ || w.size() != 1) return Fail("one 'index' section at most");
            sawIndex_ = true;
            block_ = Block::Index;
            return true;
        }
        return Fail("'" + word + "': expected version, info, xref, topic or index");
    case Block::Info: {
        SourceInfo &info = *out_->info;
        // The comma expression assigns only when needString has passed and then gives true. A
        // repeated field replaces the earlier value, unlike contact, which adds a line.
        if (word == "full-title") return needString(1) && (info.fullTitle = w[1], true);
        if (word == "short-title") return needString(1) && (info.shortTitle = w[1], true);
        if (word == "sub-title") return needString(1) && (info.subTitle = w[1], true);
        if (word == "contact") {
            if (!needString(1)) return false;
            if (info.contacts.size() == 3) return Fail("at most three contact lines");
            info.contacts.push_back(w[1]);
            return true;
        }
        if (word == "created" || word == "revised") {
            if (w.size() != 2) return Fail("write: " + word + " YYYY-MM-DD");
            return Date(w[1], word == "created" ? &info.created : &info.revised);
        }
        return Fail("'" + word + "' is no INFO field");
    }
    case Block::CrossRef: {
        SourceCrossRef &ref = out_->crossRefs.back();
        if (word == "file") return needString(1) && (ref.file = w[1], true);
        if (word == "title") return needString(1) && (ref.title = w[1], true);
        if (word == "caption") return needString(1) && (ref.caption = w[1], true);
        long v;
        if (word == "id") {
            // Number has already set its own message when the value is bad, so plain false keeps
            // it; the usage text is for a wrong count of words.
            if (w.size() != 2 || !Number(w[1], -32768, 32767, &v)) return w.size() == 2 ? false : Fail("write: id NUMBER");
            ref.id = int16_t(v);
            return true;
        }
        if (word == "topic") {
            if (w.size() != 2 || !Number(w[1], 0, 65535, &v)) return w.size() == 2 ? false : Fail("write: topic POSITION");
            ref.topic = uint16_t(v);
            return true;
        }
        return Fail("'" + word + "' is no cross-reference field");
    }
    case Block::Topic:
        if (word == "link") return Link(w, &out_->topics.back().links);
        return Fail("inside a topic: text lines ('|'), 'link' or 'end'");
    case Block::Index:
        if (word == "group") {
            if (!needString(1)) return false;
            out_->index.push_back({w[1], {}});
            return true;
        }
        if (word == "link") {
            // Without this check back() below would be called on an empty list.
            if (out_->index.empty()) return Fail("a 'link' of the index comes after a 'group'");
            return Link(w, &out_->index.back().links);
        }
        return Fail("inside the index: 'group', 'link' or 'end'");
    }
    return Fail("unexpected line");
}

// Clears the model first, so nothing of an earlier use stays in it. After a failure it holds what
// was read up to that point.
bool Parser::Run() {
    *out_ = HelpSource{};
    size_t pos = 0;
    while (pos < text_.size()) {
        size_t nl = text_.find('\n', pos);
        // When no newline is left, npos as the length takes the rest, so the last line needs no
        // line break.
        std::string_view line = text_.substr(pos, nl == std::string_view::npos ? nl : nl - pos);
        pos = nl == std::string_view::npos ? text_.size() : nl + 1;
        ++line_;
        // Files with CR LF line ends read the same. Without this the CR would stick to the last
        // word or land in the text.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) continue;
        // Text lines are taken before Tokenize sees them, so '#' and quotes in a topic's text are
        // ordinary characters.
        if (line[first] == '|') {
            if (!TextLine(line.substr(first + 1))) return false;
            continue;
        }
        std::vector<std::string> words;
        std::vector<bool> quoted;
        if (!Tokenize(line, &words, &quoted)) return false;
        if (words.empty()) continue;
        if (!Directive(words, quoted)) return false;
    }
    ++line_;
    if (block_ != Block::None) return Fail("the last section has no 'end'");
    return Resolve();
}

// Every name is defined once and every link names something defined.
bool Parser::Resolve() {
    // Two separate sets, so a topic and a cross-reference may share a name; the '@' in a link
    // tells them apart.
    std::set<std::string> topics, refs;
    for (const SourceTopic &t : out_->topics) {
        line_ = t.line;
        if (!topics.insert(t.name).second) return Fail("topic '" + t.name + "' is defined twice");
    }
    for (const SourceCrossRef &r : out_->crossRefs) {
        line_ = r.line;
        if (!refs.insert(r.name).second)
            return Fail("cross-reference '" + r.name + "' is defined twice");
    }
    auto check = [&](const std::vector<SourceLink> &links) {
        for (const SourceLink &l : links) {
            line_ = l.line;
            // Links given as raw numbers pass without a check, whatever they point to.
            if (l.kind == SourceLink::Kind::Topic && !topics.count(l.name))
                return Fail("no topic is named '" + l.name + "'");
            if (l.kind == SourceLink::Kind::CrossRef && !refs.count(l.name))
                return Fail("no cross-reference is named '" + l.name + "'");
        }
        return true;
    };
    for (const SourceTopic &t : out_->topics)
        if (!check(t.links)) return false;
    for (const SourceIndexGroup &g : out_->index)
        if (!check(g.links)) return false;
    return true;
}

// ---- writing -------------------------------------------------------------------------------

void AppendHex(std::string *out, unsigned char c) {
    // Four characters and the closing zero. The unsigned char keeps the value to the two digits
    // that ReadEscape expects.
    char buf[5];
    std::snprintf(buf, sizeof buf, "\\x%02x", c);
    *out += buf;
}

// Line breaks and other bytes outside 0x20 to 0x7e become \xHH, so a string stays on one line, as
// Run's splitting requires. A line feed is written as \x0a.
std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c > 0x7e) {
            AppendHex(&out, c);
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// One text line's content, escaped so that it reads back byte for byte: a blank at the end is
// written as \x20 so that editors which trim lines cannot change it.
std::string EscapeText(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = s[i];
        // Doubling matters most at the end of a line, where a single backslash would be read as
        // the mark that joins lines. Quotes need no escape here, unlike in Quote.
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c > 0x7e || (c == ' ' && i + 1 == s.size())) {
            AppendHex(&out, c);
        } else {
            out += char(c);
        }
    }
    return out;
}

// The counterpart of Parser::Date: year 126 is written as 2026, and the zero padding covers
// one-digit months and days.
std::string FormatDate(const help::HlxDate &d) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", 1900 + d.year, d.month, d.day);
    return buf;
}

std::string FormatLink(const SourceLink &l) {
    switch (l.kind) {
    case SourceLink::Kind::Topic: return "link " + l.name;
    case SourceLink::Kind::CrossRef: return "link @" + l.name;
    case SourceLink::Kind::Number: break;
    }
    // Raw numbers leave the switch and are written here, so the function returns a value on all
    // paths.
    return "link " + std::to_string(l.number);
}

}  // namespace

bool ParseHelpSource(std::string_view text, HelpSource *out, std::string *error) {
    return Parser(text, out, error).Run();
}

std::string FormatHelpSource(const HelpSource &source) {
    std::string out;
    char version[16];
    // Number reads this form back through its 0x branch; the six characters and the zero fit the
    // buffer.
    std::snprintf(version, sizeof version, "0x%04x", source.version);
    out += "version " + std::string(version) + "\n";
    // Missing info writes no section at all, so it is still missing when read back, not present
    // with empty fields.
    if (source.info) {
        const SourceInfo &info = *source.info;
        out += "\ninfo\n";
        out += "  full-title  " + Quote(info.fullTitle) + "\n";
        out += "  short-title " + Quote(info.shortTitle) + "\n";
        out += "  sub-title   " + Quote(info.subTitle) + "\n";
        for (const std::string &c : info.contacts) out += "  contact     " + Quote(c) + "\n";
        out += "  created     " + FormatDate(info.created) + "\n";
        out += "  revised     " + FormatDate(info.revised) + "\n";
        out += "end\n";
    }
    for (const SourceCrossRef &r : source.crossRefs) {
        out += "\nxref " + r.name + "\n";
        out += "  file    " + Quote(r.file) + "\n";
        out += "  title   " + Quote(r.title) + "\n";
        out += "  caption " + Quote(r.caption) + "\n";
        out += "  id      " + std::to_string(r.id) + "\n";
        out += "  topic   " + std::to_string(r.topic) + "\n";
        out += "end\n";
    }
    for (const SourceTopic &t : source.topics) {
        out += "\ntopic " + t.name + " " + std::to_string(t.id) + " " + Quote(t.title) + "\n";
        // Walks the text one CR LF at a time. For "a", CR LF, CR LF, "b" it writes "| a", "|" and
        // "| b\". Empty text writes no text lines.
        std::string_view rest = t.text;
        while (!rest.empty()) {
            size_t end = rest.find("\r\n");
            std::string_view piece = rest.substr(0, end);
            std::string line = "|";
            // The blank added here is the one that TextLine drops, so a piece that begins with
            // blanks keeps all of them.
            if (!piece.empty()) {
                line += ' ';
                line += EscapeText(piece);
            }
            if (end == std::string_view::npos) {
                // Added after EscapeText, which has doubled the backslashes of the text itself, so
                // this last single one is read as the join mark.
                line += "\\";  // the text ends without CR LF
                rest = {};
            } else {
                rest.remove_prefix(end + 2);
            }
            out += line + "\n";
        }
        // Links follow the text. The model keeps the two apart, so their mixed order in a source
        // is not preserved.
        for (const SourceLink &l : t.links) out += FormatLink(l) + "\n";
        out += "end\n";
    }
    // An index without groups is left out, which reads back as the same empty list.
    if (!source.index.empty()) {
        out += "\nindex\n";
        for (const SourceIndexGroup &g : source.index) {
            out += "group " + Quote(g.heading) + "\n";
            for (const SourceLink &l : g.links) out += "  " + FormatLink(l) + "\n";
        }
        out += "end\n";
    }
    return out;
}

}  // namespace hlxc
