// Replaced by the decoding agent.
