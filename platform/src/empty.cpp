// Anchor for targets whose sources are all in archives.
