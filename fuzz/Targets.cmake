# Every fuzz target: its sources in this folder and the libraries it needs. The including CMakeLists.txt
# defines tv_fuzz_target() to build each one either for libFuzzer or with the replay driver.
tv_fuzz_target(base64 SOURCES Base64Fuzz.cpp LIBS tv_cipher)
tv_fuzz_target(decrypt SOURCES DecryptFuzz.cpp LIBS tv_cipher)
tv_fuzz_target(dbfile SOURCES DbFileFuzz.cpp LIBS tv_core)
tv_fuzz_target(records SOURCES RecordTextFuzz.cpp LIBS tv_core)
tv_fuzz_target(import SOURCES ImportFuzz.cpp LIBS tv_core)
# The open of a database file through the program's database object, files and ".bak" copy included.
tv_fuzz_target(database SOURCES DatabaseFuzz.cpp LIBS tv_database)
# The settings store alone, without the windows around it.
tv_fuzz_target(settings SOURCES SettingsFuzz.cpp LIBS tv_settings)
