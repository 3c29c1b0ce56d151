#ifndef ZF_AGENTS_ZFVORBIS_DVD_BACKEND_H_
#define ZF_AGENTS_ZFVORBIS_DVD_BACKEND_H_

#include <memory>
#include <string>

#include "agents/zfvorbis/media_backend.h"

namespace zf {

// Serves a title of the DVD that `path` names (see DvdDisc::Open), decoded
// as a media file is, from the title's cells in playing order. The title
// set and title numbers pick the title (SelectTitle; a VTS_nn_* path gives
// the title set when the request's is 0); `audio` k takes the title's
// audio stream k of its stream table, `subtitle` k from 1 burns in its
// subpicture stream k - 1 in the colours of its palette, from its first
// subpicture on, however late in the title that comes. `*is_disc` says
// whether `path` names a disc at all; when it does and the title or a
// stream cannot be served, the result is null and the reason has been
// reported (ReportOpenFailure).
std::unique_ptr<MediaBackend> OpenDvdBackend(const std::string& path, const OpenRequest& request, bool* is_disc);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_DVD_BACKEND_H_
