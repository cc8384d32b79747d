// The command line of zelvo (filled in with the desktop runtime).
