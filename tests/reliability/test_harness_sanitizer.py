"""The e2e harness fails a test when a program it ran reported a sanitizer error."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness  # noqa: E402

CANARY = os.environ.get("RASTERKIT_CANARY", "")


class HarnessNoticesSanitizerReports(unittest.TestCase):
    def run_canary(self, fault):
        with harness.Display() as display, harness.Program(
                display, "canary", binary=CANARY, args=[fault]) as prog:
            prog.wait()

    def test_a_clean_run_passes(self):
        self.run_canary("none")

    def test_reports_fail_the_test(self):
        for fault, marker in (("heap", "ERROR: AddressSanitizer: heap-buffer-overflow"),
                              ("overflow", "runtime error: signed integer overflow")):
            with self.subTest(fault=fault):
                with self.assertRaises(AssertionError) as caught:
                    self.run_canary(fault)
                self.assertIn(marker, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
