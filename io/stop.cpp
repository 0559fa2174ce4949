// The end of the run: every stream closed, then RunStop carries the exit
// status to main().

#include <string>

#include "io/io.h"
#include "io/io_impl.h"

namespace veskal {

void stop(Io& io, int status) {
    std::string why;
    if (!io.impl_->close_all(why) && status == 0) {
        // A normal end whose files could not be written out is no success.
        io.impl_->message("At the end of the run", "Input/output error: " + why);
        status = 2;
    }
    throw RunStop{status};
}

void stop(Io& io, std::string_view text, int status) {
    std::string line = "STOP ";
    line.append(text);
    line += '\n';
    io.impl_->out->flush();
    io.impl_->err->write(line.data(), std::streamsize(line.size()));
    stop(io, status);
}

}  // namespace veskal
