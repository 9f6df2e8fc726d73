"""The shared fixtures of rktest (display, make_display, program) for every test below."""
pytest_plugins = ["rktest.plugin"]
