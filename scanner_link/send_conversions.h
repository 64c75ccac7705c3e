#pragma once
#include "scanner_link/protocol.h"

#include <optional>

struct Image;

// The image turned into the parameters of the commands a send writes. The
// parameters follow the command word and the record index; the caller builds
// the line with proto::CommandBuilder, which cleans names, clamps numbers and
// refuses anything that would break the line. An empty result means "nothing
// to send" (a line without frequency or ID, a system type without the record).
namespace conv {

// CSY: the keyword of a type code text "0".."14"; nothing for any other text.
std::optional<proto::Param> system_keyword(const QString &type_code);

// SIN: name, QuickKey, hold, lockout, delay, data skip, modulation, attenuator,
// APCO mode, APCO threshold. The cleaned name is stored back into the image.
proto::Params system_params(Image &image, int slot);

// TRN: the twenty trunk values. Empty for a system that is not of a trunk type
// (conventional and race systems have no trunk record).
proto::Params trunk_params(const Image &image, int slot);

// TFQ: frequency, LCN (EDACS and LTR only) and the closing empty field; empty
// for a row without a frequency and for a system that is not of a trunk type.
proto::Params trunk_freq_params(const Image &image, int slot, int row);

// MCP: the 24 band plan values of a custom-plan system (type 14); empty otherwise.
proto::Params bandplan_params(const Image &image, int slot);

// GIN: name (cleaned, 16 characters), QuickKey, lockout.
proto::Params group_params(const Image &image, int slot, int group);

// CIN from a conventional or race channel line of the working file; empty when
// the line has no frequency (or is not a 12-cell line).
proto::Params channel_params(const QString &line);

// TIN from a talkgroup line; empty when the line has no ID (or is not a 7-cell line).
proto::Params talkgroup_params(const QString &line);

// QGL: the system's group QuickKey string with "0" sent as "2" (off).
proto::Params groupkeys_params(const Image &image, int slot);

// QSL: the ten ten-key pages of the system QuickKey status.
proto::Params syskeys_params(const Image &image);

} // namespace conv
