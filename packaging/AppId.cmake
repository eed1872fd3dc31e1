# The program's reverse-DNS application id: the launcher's and the metainfo's file names, the
# icon's name and the desktop file name the program announces. The program, the packaging and
# the tests include this file, so the id is written in one place.
set(VANTREL_APP_ID jp.vantrel.Yougo)
