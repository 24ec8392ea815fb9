#pragma once

namespace engine {

// Which face a text is drawn with. The interface face covers Latin and every script adequately; the Japanese and
// Korean faces of the same family draw the shared ideographs in each language's own forms, so translated labels
// switch to them.
enum class FontId { Interface, Japanese, Korean };

} // namespace engine
