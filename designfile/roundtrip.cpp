/*
 * roundtrip.cpp - a design loaded and saved again in one process, as the
 * builder's exchange does it with designfile playing every part: the
 * load into a private work directory of the current directory, then an
 * end-of-editing save of the window and every loaded record, with the
 * file panel's checks of the new name.
 */
#include "designfile.h"
#include "dfsave.h"

#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

/* The labels of the window and of LOAD2's records, one per line. */
std::string save_lines(const char *window_label)
{
    std::string lines = std::string(window_label) + "\n";
    char l2[BRVX_PATH_MAX] = "";
    pr_load_filename_get(l2, main_wid, 2);
    FILE *fp = l2[0] ? fopen(l2, "r") : NULL;
    char line[BRVX_PATH_MAX + 2];
    while (fp && fgets(line, sizeof line, fp)) {
        line[strcspn(line, "\n")] = '\0';
        char tpl[256], label[256];
        if (pr_fname_analyze(line, tpl, label) == 0 && label[0])
            lines += std::string(label) + "\n";
    }
    if (fp)
        fclose(fp);
    return lines;
}

/* The file panel's checks of a name to save under: the name, its
   directory, and whether the design file can be written. */
bool name_ok(const char *outbase, std::string *why)
{
    std::string name = outbase, dir = ".", file = name;
    size_t s = name.rfind('/');
    if (s != std::string::npos) {
        dir = s ? name.substr(0, s) : "/";
        file = name.substr(s + 1);
    }
    char buf[256];
    snprintf(buf, sizeof buf, "%s", file.c_str());
    if (file.empty() || file.size() >= sizeof buf || pr_filename_chk(buf) != 0 ||
        strcmp(buf, file.c_str()) != 0) {
        *why = name + ": not a usable file name";
        return false;
    }
    if (pr_dir_check((char *)dir.c_str()) != 0) {
        *why = dir + ": no directory to save in";
        return false;
    }
    if (pr_filename_set((char *)outbase) != 0) {
        *why = name + ": the name is too long";
        return false;
    }
    if (pr_fileopen_check(NULL, NULL, gui_filename) != 0) {
        *why = std::string(gui_filename) + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace

/*
 * pr_design_roundtrip --
 *      Load design and save it under outbase in this process.  0, 1 or
 *      2 (see designfile.h); the work directory is removed in every case.
 */
int pr_design_roundtrip(const char *design, const char *outbase, char *msg, size_t size)
{
    char err[1024] = "";
    std::string why;
    int status = 1;
    Window id = (Window)getpid();
    if (!design || !outbase) {
        why = "no design or name to save under";
    } else if (pr_work_dir_make(id) != 0) {
        why = "cannot make the work directory";
    } else {
        main_wid = id;
        df_start_canvas = 0;
        df_error_text = err;
        df_error_size = sizeof err;
        fl_mode = 0;
        fl_hozon = 0;
        snprintf(gui_filename, sizeof gui_filename, "%s", design);
        if (pr_designfile_load1(NULL) != 0) {
            why = err;
        } else {
            char wlabel[256] = "", tpl[256];
            pr_designfile_load2(NULL);
            char wpath[BRVX_PATH_MAX];
            snprintf(wpath, sizeof wpath, "%s", df_window_record());
            if (pr_fname_analyze(wpath, tpl, wlabel) != 0 || !wlabel[0])
                why = "the window's record is missing";
            std::string lines = save_lines(wlabel);
            if (why.empty() && name_ok(outbase, &why)) {
                fl_file_mode = 2;
                if (pr_designfile_save((char *)outbase) != -2) {
                    why = err[0] ? err : "the save did not start";
                } else {
                    char list[BRVX_PATH_MAX] = "";
                    pr_save_filename_get(list, main_wid);
                    unlink(list);
                    int fd = pr_work_open(list, O_WRONLY | O_CREAT | O_EXCL, 0600);
                    bool ok = fd >= 0 &&
                              write(fd, lines.data(), lines.size()) == (ssize_t)lines.size();
                    if (fd >= 0)
                        close(fd);
                    if (!ok) {
                        why = "cannot write the list of records";
                        pr_save_end();
                    } else if (pr_save_object(list) != 0) {
                        why = std::string("the design was not saved: ") + df_save_reason();
                    } else {
                        status = df_source_reason()[0] ? 2 : 0;
                        if (status == 2)
                            why = df_source_reason();
                        pr_save_end();
                    }
                }
            }
        }
        df_error_text = NULL;
        df_error_size = 0;
        pr_work_dir_remove();
        pr_work_dir_set(0);
    }
    if (msg && size)
        snprintf(msg, size, "%s", status == 0 ? "" : why.c_str());
    return status;
}
