"""What the packaging and manual tests share: running a tool and stating an expectation."""
import subprocess


def run(command, **options):
    """Runs a command and answers its standard output; a failing command fails the test with what it printed."""
    result = subprocess.run(command, capture_output=True, text=True, **options)
    if result.returncode != 0:
        raise AssertionError(f"{command[0]} failed ({result.returncode}):\n{result.stdout}\n{result.stderr}")
    return result.stdout


def expect(condition, message):
    if not condition:
        raise AssertionError(message)
