"""What the picture tests share: the script into the room, and checks that
print as they go and are counted at the end."""
import sys

# Into the room, where the frame draws the backdrop and the boy only.
ROOM_SCRIPT = "1\n1 Return\n1\n1 Return\n20\n"
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def finish(name):
    """Exits 1 after naming how many checks failed, else says it passed."""
    if failures:
        print(f"{name}: {len(failures)} checks failed", file=sys.stderr)
        sys.exit(1)
    print(f"{name}: passed")
