// Small figures for the benchmark lines.

export function median(values) {
  return quantile(values, 0.5);
}

// The value below which the share q of the values lie (nearest rank).
export function quantile(values, q) {
  if (values.length === 0) {
    return NaN;
  }
  const sorted = [...values].sort((a, b) => a - b);
  const rank = Math.min(sorted.length - 1, Math.max(0, Math.ceil(q * sorted.length) - 1));
  return sorted[rank];
}

export function kib(bytes) {
  return `${(bytes / 1024).toFixed(1)} KiB`;
}

export function mib(bytes) {
  return `${(bytes / (1024 * 1024)).toFixed(1)} MiB`;
}

export function ms(value) {
  return `${value.toFixed(1)} ms`;
}
