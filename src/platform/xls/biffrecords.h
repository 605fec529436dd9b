#pragma once

#include <QtGlobal>

// The BIFF8 record identifiers and fixed indices this writer uses.
namespace quorv::xls::record {

inline constexpr quint16 Bof = 0x0809;
inline constexpr quint16 Eof = 0x000A;
inline constexpr quint16 CodePage = 0x0042;
inline constexpr quint16 Window1 = 0x003D;
inline constexpr quint16 DateMode = 0x0022;
inline constexpr quint16 Font = 0x0031;
inline constexpr quint16 Format = 0x041E;
inline constexpr quint16 Xf = 0x00E0;
inline constexpr quint16 Style = 0x0293;
inline constexpr quint16 BoundSheet = 0x0085;
inline constexpr quint16 Sst = 0x00FC;
inline constexpr quint16 Continue = 0x003C;
inline constexpr quint16 ExtSst = 0x00FF;
inline constexpr quint16 ColInfo = 0x007D;
inline constexpr quint16 Dimensions = 0x0200;
inline constexpr quint16 Row = 0x0208;
inline constexpr quint16 LabelSst = 0x00FD;
inline constexpr quint16 Number = 0x0203;
inline constexpr quint16 Rk = 0x027E;
inline constexpr quint16 BoolErr = 0x0205;
inline constexpr quint16 Window2 = 0x023E;

} // namespace quorv::xls::record

namespace quorv::xls::style {

// Cell formats (XF records) after the fifteen style formats every workbook starts with.
inline constexpr quint16 plainCell = 15;
inline constexpr quint16 boldCell = 16;
inline constexpr quint16 dateCell = 17;
inline constexpr quint16 dateTimeCell = 18;

// Number formats of our own start where the built-in ones end.
inline constexpr quint16 dateFormat = 164;
inline constexpr quint16 dateTimeFormat = 165;

} // namespace quorv::xls::style
