# The journal benchmark runs the editor's command loop (bp_shell, linked by default).
