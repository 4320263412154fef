/*
 * srcmaker_int.h - what the engine's modules share inside: string forms of
 * the name helpers, the checks that keep hostile names out of generated
 * files, and the atomic output file.
 */
#ifndef SRCMAKER_INT_H
#define SRCMAKER_INT_H

#include <stdio.h>
#include <string>

namespace sm {

std::string symset(int flag, const std::string &name);
int chgpath(const std::string &from, const std::string &to, std::string *out);

/* A C identifier of at most 255 bytes: a letter or "_", then letters,
   digits and "_". */
bool is_identifier(const std::string &s);
/* True when s may stand between the double quotes of an include line:
   no double quote, backslash or control byte. */
bool include_safe(const std::string &s);
/* True when s may stand in a makefile line: no white space, control byte
   or shell or make metacharacter. */
bool make_safe(const std::string &s);

/* A name reported on standard output as given twice, with why. */
void symerr(const char *text, const char *sym);

/* "%s/%s" of a directory and a file name */
std::string join(const std::string &dir, const std::string &name);
bool exists(const std::string &path);

/* Asks the overwrite question; the answer (1 yes, 2 no, 3 cancel). */
int ask(const char *msg);

/*
 * An output written to a new temporary file in the target's directory and
 * renamed over the target only by Commit, after everything was written,
 * flushed and synced without error.  An existing target keeps its mode; a
 * new one gets the mode fopen would give it.  Destroying an Output that
 * was not committed removes the temporary file.
 */
class Output {
public:
    Output() = default;
    ~Output();
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;
    bool Open(const std::string &dir, const std::string &name);
    FILE *fp() const { return fp_; }
    bool Commit();
    void Abort();
private:
    FILE       *fp_ = nullptr;
    std::string tmp_, target_;
};

}  // namespace sm

#endif
