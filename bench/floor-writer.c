/* The floor for writing a run's files: writes the given byte counts into DIR and nothing
 * else, either over the old files in place and cut to length (the cheapest way, which
 * leaves a torn file when interrupted) or into new files swapped in for the old ones (the
 * cheapest whole replacement).
 *
 *     floor-writer in-place|new DIR NAME BYTES [NAME BYTES]...
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char chunk[1 << 16];

static int write_bytes(int fd, long long bytes) {
    for (long long done = 0; done < bytes;) {
        long long left = bytes - done;
        size_t size = left < (long long)sizeof chunk ? (size_t)left : sizeof chunk;
        if (write(fd, chunk, size) != (ssize_t)size) {
            return -1;
        }
        done += (long long)size;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 5 || argc % 2 == 0) {
        fprintf(stderr, "usage: floor-writer in-place|new DIR NAME BYTES...\n");
        return 2;
    }
    const int in_place = strcmp(argv[1], "in-place") == 0;
    memset(chunk, '\t', sizeof chunk);
    for (int i = 3; i + 1 < argc; i += 2) {
        char target[4096], fresh[4096];
        snprintf(target, sizeof target, "%s/%s", argv[2], argv[i]);
        snprintf(fresh, sizeof fresh, "%s/.%s.floor", argv[2], argv[i]);
        const long long bytes = atoll(argv[i + 1]);
        const int fd =
            open(in_place ? target : fresh, O_WRONLY | O_CREAT | (in_place ? 0 : O_EXCL), 0644);
        if (fd < 0 || write_bytes(fd, bytes) != 0 || (in_place && ftruncate(fd, bytes) != 0) ||
            close(fd) != 0) {
            perror(target);
            return 1;
        }
        if (!in_place && (renameat2(AT_FDCWD, fresh, AT_FDCWD, target, RENAME_EXCHANGE) != 0 ||
                          unlink(fresh) != 0)) {
            perror(target);
            return 1;
        }
    }
    return 0;
}
