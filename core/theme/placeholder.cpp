namespace tallowen::ui { int themeVersion() { return 0; } }
