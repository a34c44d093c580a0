// Stands in for a subsystem part that has no code of its own yet.
