# taluno_fuzz_target(NAME SOURCE LIBRARY): the libFuzzer executable fuzz_NAME (scripts/fuzz runs it on its seeds).
function(taluno_fuzz_target name source library)
  add_executable(fuzz_${name} ${source})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${name} PRIVATE ${library})
endfunction()
