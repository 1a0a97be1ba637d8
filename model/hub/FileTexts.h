#pragma once

// Texts of saving beside a running game and of the backups.
namespace kesr::text {

inline constexpr int kChangedQuestion = 3200; // %s the file: overwrite (Yes), reload (No), Cancel
inline constexpr int kChangedCaption = 3201;
inline constexpr int kReloadQuestion = 3202; // %s the file
inline constexpr int kChangedNotice = 3203;  // help bar, long
inline constexpr int kMissingNotice = 3204;
inline constexpr int kChangedShort = 3205; // help bar, second part
inline constexpr int kMissingShort = 3206;
inline constexpr int kChangedRefused = 3207; // %s the file; nothing was written
inline constexpr int kBackupFailed = 3208;   // %s the backup folder
inline constexpr int kBackupsMenu = 3209;
inline constexpr int kBackupsTitle = 3210; // %s the file name
inline constexpr int kBackupsLabel = 3211;
inline constexpr int kRestoreButton = 3212;
inline constexpr int kCloseButton = 3213;
inline constexpr int kBackupDate = 3214; // day, month, year, hour, minute, second
inline constexpr int kNoBackups = 3215;
inline constexpr int kRestoreQuestion = 3216; // %s the backup's date, %s the file
inline constexpr int kRestoreCaption = 3217;
inline constexpr int kBadBackup = 3218; // %s the backup
inline constexpr int kListHelp = 3219;
inline constexpr int kRestoreHelp = 3220;
inline constexpr int kCloseHelp = 3221;
inline constexpr int kRestoredNotice = 3222; // %s the backup's date
inline constexpr int kUnreadableBackup = 3223;
inline constexpr int kRestoreError = 3224;      // %s the file
inline constexpr int kCannotRead = 3225;        // %s the file: there, but unreadable
inline constexpr int kNotAFile = 3226;          // %s the target: a folder, device, FIFO ...
inline constexpr int kNotASave = 3227;          // %s the target: exists and is no save
inline constexpr int kNotAnExchangeFile = 3228; // %s the target: exists and is no exchange file
inline constexpr int kExchangeNotice = 3230;    // %s the exchange file given on the command line
inline constexpr int kExchangeNoticeCaption = 3231;

// The hub's help bar after saving, exporting and importing, and the import's question.
inline constexpr int kSavedNotice = 3240;    // %s the file name
inline constexpr int kNotSavedNotice = 3241; // %s the file name
inline constexpr int kExportedNotice = 3242; // %s the file name
inline constexpr int kNotExportedNotice = 3243;
inline constexpr int kImportedNotice = 3244; // %s the parts, %s the file name
inline constexpr int kNotImportedNotice = 3245;
inline constexpr int kImportQuestion = 3246; // %s the parts it overwrites
inline constexpr int kImportUndone = 3247;
inline constexpr int kNoPageHelp = 3248; // help of the hub buttons without a page

} // namespace kesr::text
